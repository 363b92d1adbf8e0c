#include "registers/ui/TFrmConsCli.h"

#include "db/DataSet.h"
#include "registers/ConsultaClientes.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TextoErro.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFrmConsCli::TFrmConsCli(TDM& dm, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_dados(new db::DataSet(dm.Conec(), this)),
      m_modo(new QComboBox(this)),
      m_rotulo(new QLabel(this)),
      m_caixas(new QStackedWidget(this)),
      m_codigo(new QLineEdit(m_caixas)),
      m_texto(new QLineEdit(m_caixas)),
      m_grade(new GradeConsulta(this))
{
    setObjectName(QStringLiteral("FrmConsCli"));
    setWindowTitle(QStringLiteral("Consulta de Cliente"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    m_modo->setObjectName(QStringLiteral("ComboCons"));
    m_modo->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("NOME"), QStringLiteral("CNPJ/CPF")});
    m_rotulo->setObjectName(QStringLiteral("lblPesquisa"));
    m_codigo->setObjectName(QStringLiteral("edtCodigo"));
    m_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_codigo));
    m_texto->setObjectName(QStringLiteral("edtPesquisa"));
    emMaiusculas(m_texto);
    m_caixas->addWidget(m_codigo);
    m_caixas->addWidget(m_texto);
    m_grade->setObjectName(QStringLiteral("grade"));
    m_grade->ligaDados(*m_dados);
    m_grade->defineColunas({{QStringLiteral("COD_CLI"), QStringLiteral("CÓDIGO")},
                            {QStringLiteral("NOME_CLI"), QStringLiteral("NOME")},
                            {QStringLiteral("CNPJ_CLI"), QStringLiteral("CPF/CNPJ")},
                            {QStringLiteral("CIDRES_CLI"), QStringLiteral("CIDADE")},
                            {QStringLiteral("TELRES_CLI"), QStringLiteral("TELEFONE")},
                            {QStringLiteral("NASCIMENTO_CLI"), QStringLiteral("NASCIMENTO")}});
    m_grade->installEventFilter(this);
    QPushButton* ok = botao(QStringLiteral("btnOK"), QStringLiteral("OK"), this);
    QPushButton* localizar = botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"), this);
    QPushButton* sair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair"), this);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(m_modo);
    pesquisa->addWidget(m_rotulo);
    pesquisa->addWidget(m_caixas, 1);
    pesquisa->addWidget(ok);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(localizar);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);

    connect(m_modo, &QComboBox::currentIndexChanged, this, &TFrmConsCli::aoMudarModo);
    connect(ok, &QPushButton::clicked, this, &TFrmConsCli::Pesquisar);
    connect(m_codigo, &QLineEdit::returnPressed, this, &TFrmConsCli::Pesquisar);
    connect(m_texto, &QLineEdit::returnPressed, this, &TFrmConsCli::Pesquisar);
    connect(localizar, &QPushButton::clicked, this, &TFrmConsCli::Localizar);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &TFrmConsCli::Localizar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &GradeConsulta::falhou, this, [this](const QString& texto) {
        m_dm.interacao().ExibeMensagem(texto, QStringLiteral("Consulta - Erros"), QStringLiteral("ERRO"));
    });
}

TFrmConsCli::~TFrmConsCli() = default;

void TFrmConsCli::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    const int modo = ConsultaClientes::modoLembrado(m_dm);
    if (m_modo->currentIndex() == modo)
        aoMudarModo(modo);
    else
        m_modo->setCurrentIndex(modo);
}

void TFrmConsCli::aoMudarModo(int modo)
{
    static const QStringList rotulos{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CNPJ/CPF")};
    m_rotulo->setText(rotulos.value(modo));
    m_codigo->clear();
    m_texto->clear();
    m_caixas->setCurrentWidget(modo == 0 ? m_codigo : m_texto);
    m_caixas->currentWidget()->setFocus();
}

void TFrmConsCli::Pesquisar()
{
    executaProtegido(m_dm.interacao(), QStringLiteral("Consulta - Erros"), [this] {
        const auto modo = static_cast<ConsultaClientes::Modo>(m_modo->currentIndex());
        const auto p = ConsultaClientes::pesquisa(
            modo, modo == ConsultaClientes::Modo::Codigo ? m_codigo->text() : m_texto->text());
        m_dados->defineSql(p.sql);
        for (auto it = p.parametros.begin(); it != p.parametros.end(); ++it)
            m_dados->defineParametro(it.key(), it.value());
        m_dados->abre();
        m_grade->setFocus();
    });
}

void TFrmConsCli::Localizar()
{
    if (!m_dados->aberto() || m_dados->linhaAtual() < 0)
        return;
    emit clienteEscolhido(Tag, m_dados->valor(QStringLiteral("COD_CLI")).toInt(),
                          m_dados->valor(QStringLiteral("NOME_CLI")).toString());
    accept();
}

// A letter typed in the grid goes to the first client whose name starts with it.
bool TFrmConsCli::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress && m_dados->aberto()) {
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        if (texto.size() == 1 && texto[0].isLetter()) {
            for (int i = 0; i < m_dados->quantidade(); ++i) {
                if (m_dados->valorNaLinha(i, QStringLiteral("NOME_CLI"))
                        .toString()
                        .startsWith(texto, Qt::CaseInsensitive)) {
                    m_dados->irPara(i);
                    break;
                }
            }
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmConsCli::done(int resultado)
{
    m_dados->fecha();
    ConsultaClientes::lembraModo(m_dm, m_modo->currentIndex());
    QDialog::done(resultado);
}

}  // namespace tarvo::ui
