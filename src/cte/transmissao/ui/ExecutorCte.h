#pragma once

#include "cte/transmissao/RecursosCte.h"
#include "dfe/ui/ExecutorDocumento.h"

#include <functional>

class QWidget;

namespace tarvo::webservices {
enum class TStatusFiscCTe;
}

namespace tarvo::ui {

// Runs a CT-e workflow on the issuing core's executor: the status window follows the CT-e
// engine's status, the workflow gets resources whose dialogs are shown by the interface thread.
class ExecutorCte {
public:
    ExecutorCte(TDM& dm, QWidget* janela, dfe::InteracaoTransmissao& janelas, cte::IntegracoesCte& integracoes);

    // False (after a message) while another workflow runs. An error the workflow raises is shown
    // once it has ended.
    bool executa(const std::function<void(const cte::RecursosCte&)>& acao);
    // The resources of a workflow that runs on the interface thread itself.
    cte::RecursosCte recursos();

    static QString textoStatus(webservices::TStatusFiscCTe status);

private:
    TDM& m_dm;
    dfe::InteracaoTransmissao& m_janelas;
    cte::IntegracoesCte& m_integracoes;
    ExecutorDocumento m_executor;
};

// Shows the message of an error that reached the end of a CT-e action; nothing for an action
// abandoned after its own message.
void mostraErroCte(Interacao& interacao, const std::exception& erro);

}  // namespace tarvo::ui
