#include "registers/ui/TfrmConsSimples.h"

#include "db/DataSet.h"
#include "registers/ui/CamposCadastro.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TextoErro.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString tituloErros = QStringLiteral("Consulta - Erros");
}

TfrmConsSimples::TfrmConsSimples(TDM& dm, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_dados(new db::DataSet(dm.Conec(), this)),
      m_consultarPor(new QComboBox(this)),
      m_quadro(new QGroupBox(this)),
      m_pesquisa(new QLineEdit(m_quadro)),
      m_grade(new GradeConsulta(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    m_consultarPor->setObjectName(QStringLiteral("cbConsultarPor"));
    m_quadro->setObjectName(QStringLiteral("gbPesquisa"));
    m_pesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    m_grade->setObjectName(QStringLiteral("grade"));
    m_grade->ligaDados(*m_dados);
    QPushButton* ok = botaoAcao(QStringLiteral("btnOK"), QStringLiteral("&OK"), this);
    QPushButton* localizar = botaoAcao(QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"), this);
    QPushButton* sair = botaoAcao(QStringLiteral("btnSair"), QStringLiteral("&Sair"), this);

    (new QHBoxLayout(m_quadro))->addWidget(m_pesquisa);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(m_consultarPor);
    pesquisa->addWidget(m_quadro, 1);
    pesquisa->addWidget(ok);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(localizar);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);

    connect(m_consultarPor, &QComboBox::currentIndexChanged, this, &TfrmConsSimples::aoMudarOpcao);
    connect(ok, &QPushButton::clicked, this, &TfrmConsSimples::Pesquisar);
    connect(localizar, &QPushButton::clicked, this, &TfrmConsSimples::Localizar);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &TfrmConsSimples::Localizar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &GradeConsulta::falhou, this, [this](const QString& texto) {
        m_dm.interacao().ExibeMensagem(texto, tituloErros, QStringLiteral("ERRO"));
    });
    instalaNavegacaoTeclado(this);
}

TfrmConsSimples::~TfrmConsSimples() = default;

void TfrmConsSimples::defineOpcoes(const QList<Opcao>& opcoes, int inicial)
{
    m_opcoes = opcoes;
    for (const Opcao& opcao : opcoes)
        m_consultarPor->addItem(opcao.texto);
    m_consultarPor->setCurrentIndex(inicial);
    aoMudarOpcao(inicial);
}

void TfrmConsSimples::defineColunas(const QList<ColunaGrade>& colunas)
{
    m_grade->defineColunas(colunas);
}

int TfrmConsSimples::opcaoAtual() const
{
    return m_consultarPor->currentIndex();
}

// A choice brings its own box: digits only, a mask, or upper-case text; the box starts empty.
void TfrmConsSimples::aoMudarOpcao(int indice)
{
    if (indice < 0 || indice >= m_opcoes.size())
        return;
    const Opcao& opcao = m_opcoes[indice];
    m_quadro->setTitle(opcao.rotulo);
    m_pesquisa->setInputMask(opcao.mascara == QLatin1String("9") ? QString() : opcao.mascara);
    m_pesquisa->setValidator(nullptr);
    if (opcao.mascara == QLatin1String("9"))
        m_pesquisa->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_pesquisa));
    else if (opcao.mascara.isEmpty())
        emMaiusculas(m_pesquisa);
    m_pesquisa->clear();
    m_pesquisa->setFocus();
}

void TfrmConsSimples::Pesquisar()
{
    executaProtegido(m_dm.interacao(), tituloErros, [this] {
        const PesquisaSql p = pesquisa(m_consultarPor->currentIndex(), m_pesquisa->text());
        m_dados->defineSql(p.sql);
        for (auto it = p.parametros.begin(); it != p.parametros.end(); ++it)
            m_dados->defineParametro(it.key(), it.value());
        m_dados->abre();
        m_grade->setFocus();
    });
}

void TfrmConsSimples::Localizar()
{
    if (!m_dados->aberto() || m_dados->linhaAtual() < 0)
        return;
    QVariantMap linha;
    for (const QString& campo : m_dados->campos())
        linha[campo] = m_dados->valor(campo);
    emit escolhido(Tag, linha);
    accept();
}

void TfrmConsSimples::done(int resultado)
{
    m_dados->fecha();
    QDialog::done(resultado);
}

}  // namespace tarvo::ui
