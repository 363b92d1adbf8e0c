#include "shell/ui/TfrmCadGrupo.h"

#include "shell/DM.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/TextoErro.h"
#include "shell/ui/TfrmConsGrupo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace tarvo::ui {

namespace {
constexpr int tamanhoNome = 50;  // GRUPO_USUARIO.NOME_GRUPO

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// Inputs and buttons after each action.
struct EstadoTela {
    bool limpa;
    bool editavel;
    bool novo, salvar, cancelar, alterar, excluir, consultar;
};
}  // namespace

TfrmCadGrupo::TfrmCadGrupo(TDM& dm, bool novoGrupo, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_dm(dm),
      m_cadastro(dm),
      m_codigo(new QLineEdit(this)),
      m_nome(new QLineEdit(this)),
      m_super(new QComboBox(this)),
      m_novo(botao(QStringLiteral("btnNovo"), QStringLiteral("Novo"), this)),
      m_salvar(botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), this)),
      m_cancelar(botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), this)),
      m_alterar(botao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), this)),
      m_excluir(botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), this)),
      m_consultar(botao(QStringLiteral("btnConsultar"), QStringLiteral("Consultar"), this)),
      m_sair(botao(QStringLiteral("btnSair"), QStringLiteral("Sair"), this))
{
    setObjectName(QStringLiteral("frmCadGrupo"));
    setWindowTitle(QStringLiteral("Cadastro de Grupo"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_codigo->setObjectName(QStringLiteral("edtCodigo"));
    m_codigo->setReadOnly(true);
    m_codigo->setFocusPolicy(Qt::NoFocus);
    m_nome->setObjectName(QStringLiteral("edtGrupo"));
    m_nome->setMaxLength(tamanhoNome);
    emMaiusculas(m_nome);
    m_super->setObjectName(QStringLiteral("cbSuperGrupo"));
    m_super->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});

    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {m_novo, m_salvar, m_cancelar, m_alterar, m_excluir, m_consultar, m_sair})
        barra->addWidget(b);
    barra->addStretch();
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Grupo"), m_nome);
    campos->addRow(QStringLiteral("Super Grupo"), m_super);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addLayout(campos);
    layout->addStretch();

    connect(m_novo, &QPushButton::clicked, this, [this] { executa(Acao::Novo, [this] { return m_cadastro.novo(); }); });
    connect(m_alterar, &QPushButton::clicked, this,
            [this] { executa(Acao::Alterar, [this] { return m_cadastro.altera(); }); });
    connect(m_salvar, &QPushButton::clicked, this, [this] {
        executa(Acao::Salvar, [this] {
            if (!m_cadastro.salva(m_nome->text(), m_super->currentIndex() == 0)) {
                m_nome->setFocus();
                return false;
            }
            m_codigo->setText(m_cadastro.grupos().valor(QStringLiteral("COD_GRUPO")).toString());
            return true;
        });
    });
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        executa(Acao::Cancelar, [this] {
            m_cadastro.cancela();
            return true;
        });
    });
    connect(m_excluir, &QPushButton::clicked, this,
            [this] { executa(Acao::Excluir, [this] { return m_cadastro.exclui(); }); });
    connect(m_consultar, &QPushButton::clicked, this, &TfrmCadGrupo::abreConsulta);
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);

    aplicaEstado(Acao::Cancelar);
    if (novoGrupo)
        m_novo->click();
}

// Runs a step of an action; the screen changes only when the step went through.
void TfrmCadGrupo::executa(Acao acao, const std::function<bool()>& passo)
{
    bool feito = false;
    executaProtegido(m_dm.interacao(), QStringLiteral("Quorvia - Erros"), [&] { feito = passo(); });
    if (feito)
        aplicaEstado(acao);
}

void TfrmCadGrupo::aplicaEstado(Acao acao)
{
    static const std::map<Acao, EstadoTela> estados{
        {Acao::Novo, {true, true, false, true, true, false, false, false}},
        {Acao::Alterar, {false, true, false, true, true, false, true, false}},
        {Acao::Salvar, {false, false, true, false, false, true, true, true}},
        {Acao::Cancelar, {true, false, true, false, false, false, false, true}},
        {Acao::Excluir, {true, false, true, false, false, false, false, true}},
    };
    const EstadoTela& estado = estados.at(acao);
    if (estado.limpa) {
        m_codigo->clear();
        m_nome->clear();
        m_super->setCurrentIndex(-1);
    }
    m_nome->setReadOnly(!estado.editavel);
    m_super->setEnabled(estado.editavel);
    m_novo->setEnabled(estado.novo);
    m_salvar->setEnabled(estado.salvar);
    m_cancelar->setEnabled(estado.cancelar);
    m_alterar->setEnabled(estado.alterar);
    m_excluir->setEnabled(estado.excluir);
    m_consultar->setEnabled(estado.consultar);
    if (estado.editavel)
        m_nome->setFocus();
}

void TfrmCadGrupo::abreConsulta()
{
    auto* consulta = new TfrmConsGrupo(m_dm.Conec(), m_dm.interacao(), this);
    connect(consulta, &TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
        emit grupoEscolhido(linha.value(QStringLiteral("COD_GRUPO")).toInt());
    });
    consulta->show();
}

void TfrmCadGrupo::closeEvent(QCloseEvent* evento)
{
    m_cadastro.cancela();
    QWidget::closeEvent(evento);
}

}  // namespace tarvo::ui
