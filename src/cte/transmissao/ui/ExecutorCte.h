#pragma once

#include "cte/transmissao/RecursosCte.h"

#include <QObject>
#include <functional>

class QWidget;

namespace tarvo::webservices {
enum class TStatusFiscCTe;
}

namespace tarvo::ui {

// Runs a CT-e workflow off the interface thread behind the modal status window, which follows
// the engine's status; the workflow's questions, windows and prints are shown by the interface
// thread. One workflow at a time: the engine is shared.
class ExecutorCte : public QObject {
    Q_OBJECT
public:
    ExecutorCte(TDM& dm, QWidget* janela, cte::InteracaoTransmissao& janelas, cte::IntegracoesCte& integracoes);

    // False (after a message) while another workflow runs. An error the workflow raises is shown
    // once it has ended.
    bool executa(const std::function<void(const cte::RecursosCte&)>& acao);
    // The resources of a workflow that runs on the interface thread itself.
    cte::RecursosCte recursos();

    static QString textoStatus(webservices::TStatusFiscCTe status);

signals:
    void statusMudou(const QString& texto);

private:
    TDM& m_dm;
    QWidget* m_janela;
    cte::InteracaoTransmissao& m_janelas;
    cte::IntegracoesCte& m_integracoes;
};

// Shows the message of an error that reached the end of a CT-e action; nothing for an action
// abandoned after its own message.
void mostraErroCte(Interacao& interacao, const std::exception& erro);

}  // namespace tarvo::ui
