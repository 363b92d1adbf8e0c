/*
 * Builds the trip product register on TfrmCadastroSimples: code and name boxes plus a unit row
 * with a code box, a search button, an add button and a box for the unit's name. The base drives
 * the toolbar and calls salva, aoNovo, primeiraEntrada, abreConsulta and aposBotoes. A typed unit
 * code is checked when editing of the box finishes; a code picked in the look-up goes through the
 * same check, which writes a found unit to UNIDADE_MED.
 */
#include "registers/ui/TfrmCadViagemProduto.h"

#include "registers/ui/CamposCadastro.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmCadUnidade.h"
#include "registers/ui/TfrmConsSimples.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tarvo::ui {

// The base gets a reference to m_cadastro before that member is built, since bases are constructed
// first; it must only store the reference until the body runs.
TfrmCadViagemProduto::TfrmCadViagemProduto(TDM& dm, QWidget* parent)
    : TfrmCadastroSimples(dm, m_cadastro, parent),
      m_cadastro(dm),
      m_codigo(caixaCodigo(QStringLiteral("edtCodigo"), entradas())),
      m_nome(caixaMaiuscula(QStringLiteral("edtProduto"), 80, entradas())),
      m_unidade(new QLineEdit(entradas())),
      m_nomeUnidade(caixaCodigo(QStringLiteral("edtNomeUnidade"), entradas())),
      m_buscaUnidade(new QPushButton(QStringLiteral("..."), entradas())),
      m_incluiUnidade(new QPushButton(QStringLiteral("+"), entradas()))
{
    setObjectName(QStringLiteral("frmCadViagemProduto"));
    setWindowTitle(QStringLiteral("Cadastro de Produto"));
    m_unidade->setObjectName(QStringLiteral("edtUnidade"));
    // At most nine digits are accepted, which keeps toInt in int range: the largest, 999999999, is
    // below 2147483647.
    m_unidade->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_unidade));
    m_unidade->installEventFilter(this);
    m_buscaUnidade->setObjectName(QStringLiteral("btnBuscaUnidade"));
    // With autoDefault off, pressing Enter in a box of this dialog does not click these buttons.
    m_buscaUnidade->setAutoDefault(false);
    m_incluiUnidade->setObjectName(QStringLiteral("btnIncluiUnidade"));
    m_incluiUnidade->setAutoDefault(false);

    auto* linhaUnidade = new QHBoxLayout;
    linhaUnidade->addWidget(m_unidade);
    linhaUnidade->addWidget(m_buscaUnidade);
    linhaUnidade->addWidget(m_incluiUnidade);
    linhaUnidade->addWidget(m_nomeUnidade, 1);
    auto* campos = new QFormLayout(entradas());
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Produto"), m_nome);
    campos->addRow(QStringLiteral("Unidade Medida"), linhaUnidade);

    // Enter moves focus on; both Enter and leaving the box raise editingFinished, which runs the
    // unit check.
    connect(m_unidade, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_unidade, &QLineEdit::editingFinished, this, &TfrmCadViagemProduto::aoSairDaUnidade);
    connect(m_buscaUnidade, &QPushButton::clicked, this, &TfrmCadViagemProduto::abreConsultaUnidade);
    connect(m_incluiUnidade, &QPushButton::clicked, this, &TfrmCadViagemProduto::abreCadastroUnidade);
}

void TfrmCadViagemProduto::aoNovo()
{
    m_nome->setFocus();
}

QWidget* TfrmCadViagemProduto::primeiraEntrada() const
{
    return m_nome;
}

void TfrmCadViagemProduto::aposBotoes(bool editavel)
{
    // The unit buttons follow the inputs' editable state; eventFilter checks the search button, so
    // F2 follows it too.
    m_buscaUnidade->setEnabled(editavel);
    m_incluiUnidade->setEnabled(editavel);
}

bool TfrmCadViagemProduto::salva()
{
    const QString nome = m_nome->text();
    const QVariant unidade = CodigoDigitado(m_unidade->text());
    // The values are read before the call, so the function passed to the register writes these
    // copies into the row.
    const bool salvo = m_cadastro.salva(nome, [&](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("NOME_PRO"), nome);
        dados.defineValor(QStringLiteral("UNIDADE_MED"), unidade);
    });
    if (salvo)
        m_codigo->setText(m_cadastro.dados().valor(QStringLiteral("COD_PRO")).toString());
    else
        m_nome->setFocus();
    return salvo;
}

// Leaving the unit box: nothing or "0" clears it; a code not registered is refused.
void TfrmCadViagemProduto::aoSairDaUnidade()
{
    if (!m_cadastro.dados().editando())
        return;
    const QString texto = m_unidade->text().trimmed();
    if (texto.isEmpty() || CodigoDigitado(texto).toLongLong() == 0) {
        m_unidade->clear();
        m_nomeUnidade->clear();
        return;
    }
    std::optional<QString> descricao;
    // texto.toInt() reads the digits as a number, so "007" looks up unit 7; a failed lookup leaves
    // descricao empty and counts as not registered.
    protege([&] { descricao = CadastroUnidadeMedida::descricao(dm(), texto.toInt()); });
    if (!descricao) {
        dm().interacao().ExibeMensagem(QStringLiteral("Unidade de medida não cadastrado"), tituloAplicacao(),
                                       QStringLiteral("INFO"));
        m_unidade->clear();
        m_nomeUnidade->clear();
        m_unidade->setFocus();
        return;
    }
    m_nomeUnidade->setText(*descricao);
    protege([&] { m_cadastro.dados().defineValor(QStringLiteral("UNIDADE_MED"), texto.toInt()); });
}

void TfrmCadViagemProduto::InsereUnidade(int CodUnidade)
{
    std::optional<QString> descricao;
    protege([&] { descricao = CadastroUnidadeMedida::descricao(dm(), CodUnidade); });
    // A code with no unit leaves both boxes blank rather than showing a bare number.
    m_unidade->setText(descricao ? QString::number(CodUnidade) : QString());
    m_nomeUnidade->setText(descricao.value_or(QString()));
}

void TfrmCadViagemProduto::InsereProduto(int CodPro)
{
    // Botoes("P") runs first, so whatever it does to the inputs happens before the loaded values
    // are filled in; a failed load or an empty result leaves them as Botoes set them.
    Botoes(QStringLiteral("P"));
    if (!protege([&] { m_cadastro.carrega(CodPro); }) || !m_cadastro.temLinha())
        return;
    db::DataSet& dados = m_cadastro.dados();
    m_codigo->setText(dados.valor(QStringLiteral("COD_PRO")).toString());
    m_nome->setText(dados.valor(QStringLiteral("NOME_PRO")).toString());
    InsereUnidade(dados.valor(QStringLiteral("UNIDADE_MED")).toInt());
}

bool TfrmCadViagemProduto::eventFilter(QObject* objeto, QEvent* evento)
{
    // F2 counts only in the unit box and only while the search button is enabled; returning true
    // keeps the key from the box.
    if (objeto == m_unidade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2 && m_buscaUnidade->isEnabled()) {
        abreConsultaUnidade();
        return true;
    }
    return TfrmCadastroSimples::eventFilter(objeto, evento);
}

void TfrmCadViagemProduto::abreConsultaUnidade()
{
    auto* consulta = new TfrmConsSimples(dm(), consultas::unidades(), this);
    consulta->Tag = 1;
    // Tag comes back as the first argument and is ignored here. aoSairDaUnidade follows
    // InsereUnidade because InsereUnidade only fills the boxes; the check is what writes
    // UNIDADE_MED.
    connect(consulta, &TfrmConsSimples::escolhido, this, [this](int, const QVariantMap& linha) {
        InsereUnidade(linha.value(QStringLiteral("CODIGO")).toInt());
        aoSairDaUnidade();
    });
    consulta->open();
}

// The unit register frees itself when closed, as every TfrmCadastroSimples sets WA_DeleteOnClose.
void TfrmCadViagemProduto::abreCadastroUnidade()
{
    (new TfrmCadUnidade(dm(), this))->open();
}

void TfrmCadViagemProduto::abreConsulta()
{
    auto* consulta = new TfrmConsSimples(dm(), consultas::produtosViagem(), this);
    connect(consulta, &TfrmConsSimples::escolhido, this,
            [this](int, const QVariantMap& linha) { InsereProduto(linha.value(QStringLiteral("COD_PRO")).toInt()); });
    consulta->open();
}

}  // namespace tarvo::ui
