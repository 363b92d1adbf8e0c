#include "shell/ui/TfrmConsNovos.h"

#include "db/DataSet.h"
#include "shell/Interacao.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TextoErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString tituloErros = QStringLiteral("Consulta - Erros");
constexpr int pausaDigitacaoMs = 300;
}  // namespace

TfrmConsNovos::TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : QDialog(parent),
      lblFiltro(new QLabel(QStringLiteral("Filtrar :"), this)),
      edtFiltro(new QLineEdit(this)),
      grade(new GradeConsulta(this)),
      btnLocalizar(new QPushButton(QStringLiteral("Localizar"), this)),
      m_interacao(interacao),
      m_dados(new db::DataSet(conexao, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    emMaiusculas(edtFiltro);
    mantemEnterProprio(edtFiltro);
    grade->setObjectName(QStringLiteral("grade"));
    grade->ligaDados(*m_dados);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setAutoDefault(false);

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
        digitacao->stop();
        executaProtegido(m_interacao, tituloErros, [this] { Filtrar(); });
    };
    connect(digitacao, &QTimer::timeout, this, filtra);
    connect(edtFiltro, &QLineEdit::textEdited, digitacao, qOverload<>(&QTimer::start));
    connect(edtFiltro, &QLineEdit::returnPressed, this, filtra);
    instalaNavegacaoTeclado(this);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmConsNovos::escolhe);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmConsNovos::escolhe);
    connect(grade, &GradeConsulta::falhou, this,
            [this](const QString& texto) { m_interacao.ExibeMensagem(texto, tituloErros, QStringLiteral("ERRO")); });
}

TfrmConsNovos::~TfrmConsNovos() = default;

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
    m_consulta = consulta;
    m_expressaoFixa = expressaoFixa;
}

void TfrmConsNovos::defineRotuloFiltro(const QString& texto)
{
    lblFiltro->setText(texto);
}

void TfrmConsNovos::abreSemFiltro()
{
    executaProtegido(m_interacao, tituloErros, [this] {
        m_dados->defineSql(m_consulta.sql());
        m_dados->abre();
    });
}

void TfrmConsNovos::Filtrar()
{
    QString expressao = m_expressaoFixa;
    if (expressao.isEmpty())
        if (const ColunaGrade* coluna = grade->colunaBusca())
            expressao = coluna->expressao();
    aplicaFiltro(*m_dados, m_consulta, expressao, edtFiltro->text());
}

void TfrmConsNovos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    grade->escolheColunaBusca(0);
    edtFiltro->clear();
    edtFiltro->setFocus();
}

void TfrmConsNovos::escolhe()
{
    if (!m_dados->aberto() || m_dados->linhaAtual() < 0 || !podeEscolher())
        return;
    QVariantMap linha;
    for (const QString& campo : m_dados->campos())
        linha[campo] = m_dados->valor(campo);
    emit escolhido(linha);
    accept();
}

}  // namespace tarvo::ui
