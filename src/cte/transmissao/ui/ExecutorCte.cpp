/*
 * Runs CT-e workflows through an ExecutorDocumento titled "Emissor de CTe". The constructor routes
 * the DACTE viewer through VisualizadorNaInterface. Each executa call builds its own resources,
 * with interaction and windows wrapped for the interface thread and a private copy of the engine.
 * It also sends the engine's status changes to the status window for that run only. recursos()
 * gives the unwrapped set, for actions that run on the interface thread itself.
 */
#include "cte/transmissao/ui/ExecutorCte.h"

#include "cte/motor/ComponentesCTe.h"
#include "dfe/ui/NaInterface.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/ui/VisualizadorQt.h"
#include "shell/DM.h"

namespace tarvo::ui {

namespace {

const QString kTitulo = QStringLiteral("Emissor de CTe");

}  // namespace

void mostraErroCte(Interacao& interacao, const std::exception& erro)
{
    mostraErroDocumento(interacao, erro, kTitulo);
}

ExecutorCte::ExecutorCte(TDM& dm, QWidget* janela, dfe::InteracaoTransmissao& janelas, cte::IntegracoesCte& integracoes)
    : m_dm(dm), m_janelas(janelas), m_integracoes(integracoes), m_executor(dm.interacao(), janela, kTitulo)
{
    // Replaces the plain VisualizadorQt that registraModuloCte set with one wrapped in
    // VisualizadorNaInterface.
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(
        std::make_shared<VisualizadorNaInterface>(std::make_shared<VisualizadorQt>()));
}

cte::RecursosCte ExecutorCte::recursos()
{
    return cte::RecursosCte{m_dm, cte::motorDoDM(m_dm), m_dm.interacao(), m_janelas, m_integracoes};
}

// Cancellation, correction letter and generic event share one text. Any status not listed shows
// "Aguarde...".
QString ExecutorCte::textoStatus(webservices::TStatusFiscCTe status)
{
    using S = webservices::TStatusFiscCTe;
    switch (status) {
        case S::stCTeStatusServico:
            return QStringLiteral("Consultando Status do Serviço...");
        case S::stCTeRecepcao:
            return QStringLiteral("Enviando dados do CT-e...");
        case S::stCTeRetRecepcao:
            return QStringLiteral("Recebendo dados do CT-e...");
        case S::stCTeConsulta:
            return QStringLiteral("Consultando CT-e...");
        case S::stCTeRecibo:
            return QStringLiteral("Consultando Recibo de Lote...");
        case S::stCTeEmail:
            return QStringLiteral("Enviando E-mail...");
        case S::stCTeCancelamento:
        case S::stCTeCCe:
        case S::stCTeEvento:
            return QStringLiteral("Enviando evento...");
        case S::stCTeInutilizacao:
            return QStringLiteral("Inutilizando numeração...");
        default:
            return QStringLiteral("Aguarde...");
    }
}

bool ExecutorCte::executa(const std::function<void(const cte::RecursosCte&)>& acao)
{
    // These wrappers and `motor` are locals that `recursos` refers to. The action must therefore
    // have finished when m_executor.executa returns.
    InteracaoNaInterface interacao(m_dm.interacao());
    JanelasNaInterface janelas(m_janelas);
    // `motor` is a local value, so replacing carregaParametros below affects only this run.
    cte::MotorCTe motor = cte::motorDoDM(m_dm);
    // The parameters reach the components on the interface thread: their errors are dialogs.
    motor.carregaParametros = [this] {
        naInterface([this] { cte::ComponentesCTe::de(m_dm).AplicaParametros(false); });
    };
    const cte::RecursosCte recursos{m_dm, motor, interacao, janelas, m_integracoes};

    webservices::TFiscCTeServicos& servicos = cte::ComponentesCTe::de(m_dm).servicos();
    const auto statusAnterior = servicos.OnStatusChange;
    // The handler captures `this`. It is swapped back by `restaura` even when executa throws.
    servicos.OnStatusChange = [this](webservices::TStatusFiscCTe status) {
        m_executor.mostraStatus(textoStatus(status));
    };
    // Restores the previous status handler in its destructor when executa leaves, whether by
    // return or exception.
    struct Restaura {
        webservices::TFiscCTeServicos& servicos;
        decltype(servicos.OnStatusChange) anterior;
        ~Restaura() { servicos.OnStatusChange = anterior; }
    } restaura{servicos, statusAnterior};
    return m_executor.executa([&] { acao(recursos); });
}

}  // namespace tarvo::ui
