#include "registers/ui/TfrmCadastroSimples.h"

#include "registers/CadastroSimples.h"
#include "registers/ui/CamposCadastro.h"
#include "shell/DM.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/OperacoesEntrada.h"
#include "shell/ui/TextoErro.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <map>

namespace tarvo::ui {

namespace {
struct EstadoTela {
    bool limpa;
    bool editavel;
    bool novo, salvar, cancelar, alterar, excluir, consultar;
};
}  // namespace

TfrmCadastroSimples::TfrmCadastroSimples(TDM& dm, CadastroSimples& cadastro, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_cadastro(cadastro),
      m_entradas(new QWidget(this)),
      m_novo(botaoAcao(QStringLiteral("btnNovo"), QStringLiteral("Novo"), this)),
      m_salvar(botaoAcao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), this)),
      m_cancelar(botaoAcao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), this)),
      m_alterar(botaoAcao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), this)),
      m_excluir(botaoAcao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), this)),
      m_consultar(botaoAcao(QStringLiteral("btnConsultar"), QStringLiteral("Consultar"), this)),
      m_sair(botaoAcao(QStringLiteral("btnSair"), QStringLiteral("Sair"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    m_entradas->setObjectName(QStringLiteral("pnlEntradas"));
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {m_novo, m_salvar, m_cancelar, m_alterar, m_excluir, m_consultar, m_sair})
        barra->addWidget(b);
    barra->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(m_entradas);
    layout->addStretch();

    connect(m_novo, &QPushButton::clicked, this, [this] {
        Botoes(QStringLiteral("N"));
        aoNovo();
        protege([this] { m_cadastro.novo(); });
    });
    connect(m_alterar, &QPushButton::clicked, this, [this] {
        bool alterado = false;
        protege([&] { alterado = m_cadastro.altera(); });
        if (!alterado)
            return;
        Botoes(QStringLiteral("A"));
        primeiraEntrada()->setFocus();
    });
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        protege([this] { m_cadastro.cancela(); });
        Botoes(QStringLiteral("C"));
    });
    connect(m_excluir, &QPushButton::clicked, this, [this] {
        bool excluido = false;
        protege([&] { excluido = m_cadastro.exclui(); });
        if (excluido)
            Botoes(QStringLiteral("E"));
    });
    connect(m_salvar, &QPushButton::clicked, this, [this] {
        if (!m_cadastro.dados().editando())
            return;
        bool salvo = false;
        protege([&] { salvo = salva(); });
        if (!salvo)
            return;
        Botoes(QStringLiteral("G"));
        m_novo->setFocus();
    });
    connect(m_consultar, &QPushButton::clicked, this, [this] { abreConsulta(); });
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
    instalaNavegacaoTeclado(this);
}

void TfrmCadastroSimples::Botoes(const QString& acao)
{
    static const std::map<QString, EstadoTela> estados{
        {QStringLiteral("N"), {true, true, false, true, true, false, false, false}},
        {QStringLiteral("A"), {false, true, false, true, true, false, true, false}},
        {QStringLiteral("G"), {false, false, true, false, false, true, true, true}},
        {QStringLiteral("C"), {true, false, true, false, false, false, false, true}},
        {QStringLiteral("E"), {true, false, true, false, false, false, false, true}},
        {QStringLiteral("P"), {true, false, true, false, false, true, true, true}},
    };
    const auto it = estados.find(acao);
    if (it == estados.end())
        return;
    const EstadoTela& estado = it->second;
    if (estado.limpa)
        LimpaCampos(m_entradas);
    HabilitaCampos(m_entradas, estado.editavel);
    m_novo->setEnabled(estado.novo);
    m_salvar->setEnabled(estado.salvar);
    m_cancelar->setEnabled(estado.cancelar);
    m_alterar->setEnabled(estado.alterar);
    m_excluir->setEnabled(estado.excluir);
    m_consultar->setEnabled(estado.consultar);
    aposBotoes(estado.editavel);
}

bool TfrmCadastroSimples::protege(const std::function<void()>& acao)
{
    bool feito = false;
    executaProtegido(m_dm.interacao(), QStringLiteral("Quorvia - Erros"), [&] {
        acao();
        feito = true;
    });
    return feito;
}

void TfrmCadastroSimples::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    if (protege([this] { m_cadastro.abreVazio(); }))
        m_novo->click();
}

// Leaving drops a pending insert or edit without saving it.
void TfrmCadastroSimples::done(int resultado)
{
    protege([this] { m_cadastro.cancela(); });
    QDialog::done(resultado);
}

}  // namespace tarvo::ui
