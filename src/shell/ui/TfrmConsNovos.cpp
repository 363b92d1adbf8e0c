/*
 * Builds the look-up dialog over a DataSet bound to the grid, in one of two modes picked by
 * whether the definition lists options. In filter mode each keystroke restarts a timer, and
 * Filtrar then re-reads the rows through aplicaFiltro. In options mode nothing is read until "&OK"
 * hands the chosen option and text to the definition's search callback. Localizar copies the
 * current row into a map, emits it and accepts, and done then closes the dataset. Database errors
 * in these steps reach the user through executaProtegido under one error title.
 */
#include "shell/ui/TfrmConsNovos.h"

#include "db/DataSet.h"
#include "shell/Contexto.h"
#include "shell/Interacao.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TextoErro.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString tituloErros = QStringLiteral("Consulta - Erros");
// Each edit restarts the single-shot timer, so typing "ABC" quickly reads the data once, 300 ms
// after the "C".
constexpr int pausaDigitacaoMs = 300;

// Buttons are made non-auto-default, so Enter in a search box does not click whichever button last
// held focus.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// Delegates with an empty definition; the descendant then calls defineColunas, defineConsulta and
// abreSemFiltro itself.
TfrmConsNovos::TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, DefinicaoConsulta{}, parent)
{
}

TfrmConsNovos::TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, const DefinicaoConsulta& definicao,
                             QWidget* parent)
    : QDialog(parent),
      grade(new GradeConsulta(this)),
      m_interacao(interacao),
      m_dados(new db::DataSet(conexao, this)),
      m_definicao(definicao)
{
    // The dialog is deleted when it closes, so a caller must not touch it or its dados() after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    if (!definicao.objeto.isEmpty())
        setObjectName(definicao.objeto);
    setWindowTitle(definicao.titulo);
    if (!definicao.dica.isEmpty())
        setToolTip(definicao.dica);
    grade->setObjectName(QStringLiteral("grade"));
    grade->ligaDados(*m_dados);
    grade->defineColunas(definicao.colunas);
    // The letter-jump filter is installed only when the definition names the field to jump on.
    if (!definicao.campoSaltoLetra.isEmpty())
        grade->installEventFilter(this);
    // Company-bound queries get COD_EMP from the current context's company before the definition's
    // own parameters are set.
    if (definicao.daEmpresa)
        m_dados->defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    for (auto it = definicao.parametros.begin(); it != definicao.parametros.end(); ++it)
        m_dados->defineParametro(it.key(), it.value());

    // An empty option list means the live filter box; otherwise the "Consultar por" layout is
    // used.
    if (definicao.opcoes.isEmpty())
        montaFiltro();
    else
        montaOpcoes();
    instalaNavegacaoTeclado(this);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmConsNovos::Localizar);
    // Grid failures surface as an "ERRO" message with the look-up's error title.
    connect(grade, &GradeConsulta::falhou, this,
            [this](const QString& texto) { m_interacao.ExibeMensagem(texto, tituloErros, QStringLiteral("ERRO")); });

    // Only filter mode with a query opens at once. Options mode waits for "&OK", and a window
    // built without a definition waits for its descendant.
    if (definicao.opcoes.isEmpty() && !definicao.consulta.select.isEmpty())
        abreSemFiltro();
}

TfrmConsNovos::~TfrmConsNovos() = default;

void TfrmConsNovos::montaFiltro()
{
    lblFiltro = new QLabel(m_definicao.rotuloFiltro, this);
    edtFiltro = new QLineEdit(this);
    btnLocalizar = botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"), this);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    emMaiusculas(edtFiltro);
    mantemEnterProprio(edtFiltro);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(lblFiltro);
    filtro->addWidget(edtFiltro, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(grade);
    layout->addWidget(btnLocalizar, 0, Qt::AlignRight);

    // The grid follows the typing after a short pause; Enter re-reads it at once.
    auto* digitacao = new QTimer(this);
    digitacao->setSingleShot(true);
    digitacao->setInterval(pausaDigitacaoMs);
    const auto filtra = [this, digitacao] {
        // Stopping the timer first keeps an Enter pressed during the pause from reading the data a
        // second time when the timer fires.
        digitacao->stop();
        executaProtegido(m_interacao, tituloErros, [this] { Filtrar(); });
    };
    connect(digitacao, &QTimer::timeout, this, filtra);
    // textEdited fires only on user typing, so the clear() in showEvent does not start a read.
    connect(edtFiltro, &QLineEdit::textEdited, digitacao, qOverload<>(&QTimer::start));
    connect(edtFiltro, &QLineEdit::returnPressed, this, filtra);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmConsNovos::Localizar);
}

void TfrmConsNovos::montaOpcoes()
{
    // Options mode is modal.
    setModal(true);
    m_consultarPor = new QComboBox(this);
    m_quadro = new QGroupBox(this);
    m_pesquisa = new QLineEdit(m_quadro);
    m_consultarPor->setObjectName(QStringLiteral("cbConsultarPor"));
    m_quadro->setObjectName(QStringLiteral("gbPesquisa"));
    m_pesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    QPushButton* ok = botao(QStringLiteral("btnOK"), QStringLiteral("&OK"), this);
    btnLocalizar = botao(QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"), this);
    QPushButton* sair = botao(QStringLiteral("btnSair"), QStringLiteral("&Sair"), this);

    (new QHBoxLayout(m_quadro))->addWidget(m_pesquisa);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(m_consultarPor);
    pesquisa->addWidget(m_quadro, 1);
    pesquisa->addWidget(ok);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnLocalizar);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(grade, 1);
    layout->addLayout(botoes);

    // The combo is filled and its index set before the signal is connected, so aoMudarOpcao is
    // called once explicitly to set up the initial option's box.
    for (const OpcaoConsulta& opcao : m_definicao.opcoes)
        m_consultarPor->addItem(opcao.texto);
    m_consultarPor->setCurrentIndex(m_definicao.opcaoInicial);
    aoMudarOpcao(m_definicao.opcaoInicial);
    connect(m_consultarPor, &QComboBox::currentIndexChanged, this, &TfrmConsNovos::aoMudarOpcao);
    connect(ok, &QPushButton::clicked, this, &TfrmConsNovos::Pesquisar);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmConsNovos::Localizar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// A choice brings its own box: digits only, a mask, or upper-case text; the box starts empty.
void TfrmConsNovos::aoMudarOpcao(int indice)
{
    // Guards against -1, which the combo reports when it has no current item.
    if (indice < 0 || indice >= m_definicao.opcoes.size())
        return;
    const OpcaoConsulta& opcao = m_definicao.opcoes[indice];
    // The mask "9" is not used as an input mask; a validator of up to nine digits replaces it, so
    // "12345" is accepted and a tenth digit is refused.
    const bool soDigitos = opcao.mascara == QLatin1String("9");
    m_quadro->setTitle(opcao.rotulo);
    m_pesquisa->setInputMask(soDigitos ? QString() : opcao.mascara);
    // The previous option's validator is dropped before this option's rule is applied.
    m_pesquisa->setValidator(nullptr);
    if (soDigitos)
        m_pesquisa->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_pesquisa));
    else if (opcao.mascara.isEmpty())
        emMaiusculas(m_pesquisa);
    m_pesquisa->clear();
    m_pesquisa->setFocus();
}

QString TfrmConsNovos::Busca_campo() const
{
    return grade->campoBusca();
}

QString TfrmConsNovos::Descricao_campo_busca() const
{
    return grade->tituloBusca();
}

void TfrmConsNovos::defineColunas(const QList<ColunaGrade>& colunas)
{
    grade->defineColunas(colunas);
}

void TfrmConsNovos::defineConsulta(const ConsultaFiltravel& consulta, const QString& expressaoFixa)
{
    m_definicao.consulta = consulta;
    m_definicao.expressaoFiltro = expressaoFixa;
}

int TfrmConsNovos::opcaoAtual() const
{
    // Returns -1 in filter mode, where no options combo exists.
    return m_consultarPor ? m_consultarPor->currentIndex() : -1;
}

void TfrmConsNovos::abreSemFiltro()
{
    executaProtegido(m_interacao, tituloErros, [this] {
        // The SQL is set from the stored query without any filter, then the dataset is opened.
        m_dados->defineSql(m_definicao.consulta.sql());
        m_dados->abre();
    });
}

// Filtering uses the definition's fixed expression, or, when that is empty, the chosen search
// column's expression. The order follows the search column only when ordemDaBusca is set and a
// column is chosen.
void TfrmConsNovos::Filtrar()
{
    const ColunaGrade* coluna = grade->colunaBusca();
    QString expressao = m_definicao.expressaoFiltro;
    if (expressao.isEmpty() && coluna)
        expressao = coluna->expressao();
    ConsultaFiltravel consulta = m_definicao.consulta;
    if (m_definicao.ordemDaBusca && coluna)
        consulta.ordem = coluna->expressao();
    aplicaFiltro(*m_dados, consulta, expressao, edtFiltro->text());
}

// Does nothing without a search callback. Otherwise the callback receives the dataset, the option
// index and the raw text, and the dataset is opened afterwards, with focus moved to the grid.
void TfrmConsNovos::Pesquisar()
{
    if (!m_definicao.pesquisa)
        return;
    executaProtegido(m_interacao, tituloErros, [this] {
        m_definicao.pesquisa(*m_dados, m_consultarPor->currentIndex(), m_pesquisa->text());
        m_dados->abre();
        grade->setFocus();
    });
}

void TfrmConsNovos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Shows from the window system, and every show in options mode, keep their state. A
    // programmatic show in filter mode resets the search column to the first one and empties the
    // box.
    if (evento->spontaneous() || !edtFiltro)
        return;
    grade->escolheColunaBusca(0);
    edtFiltro->clear();
    edtFiltro->setFocus();
}

void TfrmConsNovos::done(int resultado)
{
    // The dataset is closed however the dialog ends: Localizar, "&Sair", Esc or close.
    m_dados->fecha();
    QDialog::done(resultado);
}

bool TfrmConsNovos::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key the letter jump handles is consumed, so the grid never sees it.
    if (objeto == grade && evento->type() == QEvent::KeyPress &&
        saltaParaLetra(static_cast<QKeyEvent*>(evento)->text()))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

// Looks only at a single letter typed while the data is open, and moves to the first row whose
// field starts with it, ignoring case. For example, "m" over "ALFA", "MAR", "MEL" goes to row 1.
// It returns true even with no match, so letters are always swallowed; digits and other keys pass
// on.
bool TfrmConsNovos::saltaParaLetra(const QString& texto)
{
    if (!m_dados->aberto() || texto.size() != 1 || !texto[0].isLetter())
        return false;
    for (int i = 0; i < m_dados->quantidade(); ++i) {
        if (m_dados->valorNaLinha(i, m_definicao.campoSaltoLetra).toString().startsWith(texto, Qt::CaseInsensitive)) {
            m_dados->irPara(i);
            break;
        }
    }
    return true;
}

void TfrmConsNovos::Localizar()
{
    if (!m_dados->aberto() || m_dados->linhaAtual() < 0)
        return;
    // When the definition lists targets, a window whose Tag is not among them never returns a row.
    if (!m_definicao.alvos.isEmpty() && !m_definicao.alvos.contains(Tag))
        return;
    // The row is copied before accept(), because accept runs done, which closes the dataset and
    // its values.
    QVariantMap linha;
    for (const QString& campo : m_dados->campos())
        linha[campo] = m_dados->valor(campo);
    emit escolhido(linha);
    accept();
}

}  // namespace tarvo::ui
