/*
 * Runs the shared toolbar of the small registers: each button calls the register (CadastroSimples)
 * inside protege and then Botoes with the action's letter, which sets the inputs and toolbar from
 * BarraCadastro::estadoApos before aposBotoes informs the descendant. A non-spontaneous show opens
 * the register empty and clicks Novo.
 */
#include "registers/ui/TfrmCadastroSimples.h"

#include "registers/CadastroSimples.h"
#include "shell/DM.h"
#include "shell/ui/BarraCadastro.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/OperacoesEntrada.h"
#include "shell/ui/TextoErro.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmCadastroSimples::TfrmCadastroSimples(TDM& dm, CadastroSimples& cadastro, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_cadastro(cadastro), m_entradas(new QWidget(this)), m_barra(new BarraCadastro(this))
{
    // Deleted on close, so each opening needs a new instance and callers must not keep the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    m_entradas->setObjectName(QStringLiteral("pnlEntradas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_barra);
    layout->addWidget(m_entradas);
    layout->addStretch();

    connect(m_barra->botao(BarraCadastro::Novo), &QPushButton::clicked, this, [this] {
        // Botoes comes before aoNovo so any clearing happens before the descendant sets focus or
        // defaults; the insert itself starts last.
        Botoes(QStringLiteral("N"));
        aoNovo();
        protege([this] { m_cadastro.novo(); });
    });
    connect(m_barra->botao(BarraCadastro::Alterar), &QPushButton::clicked, this, [this] {
        bool alterado = false;
        // Edit mode is entered only when altera returns true; an error leaves alterado false as
        // well.
        protege([&] { alterado = m_cadastro.altera(); });
        if (!alterado)
            return;
        Botoes(QStringLiteral("A"));
        primeiraEntrada()->setFocus();
    });
    connect(m_barra->botao(BarraCadastro::Cancelar), &QPushButton::clicked, this, [this] {
        protege([this] { m_cadastro.cancela(); });
        Botoes(QStringLiteral("C"));
    });
    connect(m_barra->botao(BarraCadastro::Excluir), &QPushButton::clicked, this, [this] {
        bool excluido = false;
        protege([&] { excluido = m_cadastro.exclui(); });
        if (excluido)
            Botoes(QStringLiteral("E"));
    });
    connect(m_barra->botao(BarraCadastro::Salvar), &QPushButton::clicked, this, [this] {
        // Save is ignored unless the data set reports it is editing.
        if (!m_cadastro.dados().editando())
            return;
        bool salvo = false;
        protege([&] { salvo = salva(); });
        if (!salvo)
            return;
        Botoes(QStringLiteral("G"));
        m_barra->botao(BarraCadastro::Novo)->setFocus();
    });
    connect(m_barra->botao(BarraCadastro::Consulta), &QPushButton::clicked, this, [this] { abreConsulta(); });
    connect(m_barra->botao(BarraCadastro::Sair), &QPushButton::clicked, this, &QDialog::reject);
    instalaNavegacaoTeclado(this);
}

void TfrmCadastroSimples::Botoes(const QString& acao)
{
    // Action text that is not exactly one character, or one estadoApos gives no state for, leaves
    // everything unchanged.
    const auto estado = acao.size() == 1 ? BarraCadastro::estadoApos(acao[0]) : std::nullopt;
    if (!estado)
        return;
    if (estado->limpa)
        LimpaCampos(m_entradas);
    HabilitaCampos(m_entradas, estado->editavel);
    m_barra->habilita(*estado);
    aposBotoes(estado->editavel);
}

bool TfrmCadastroSimples::protege(const std::function<void()>& acao)
{
    bool feito = false;
    executaProtegido(m_dm.interacao(), QStringLiteral("Quorvia - Erros"), [&] {
        acao();
        // feito is set only after acao returns, so an action stopped by an error leaves it false.
        feito = true;
    });
    return feito;
}

void TfrmCadastroSimples::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the system, such as restoring a minimised window; only a show
    // from the program reopens the register and starts a new row.
    if (evento->spontaneous())
        return;
    if (protege([this] { m_cadastro.abreVazio(); }))
        m_barra->botao(BarraCadastro::Novo)->click();
}

// Leaving drops a pending insert or edit without saving it.
void TfrmCadastroSimples::done(int resultado)
{
    protege([this] { m_cadastro.cancela(); });
    QDialog::done(resultado);
}

}  // namespace tarvo::ui
