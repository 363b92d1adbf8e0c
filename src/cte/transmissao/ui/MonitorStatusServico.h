#pragma once

#include <QObject>
#include <QTimer>

#include <thread>

namespace tarvo {
class TDM;
}
namespace tarvo::webservices {
struct SituacaoAutorizador;
}

namespace tarvo::ui {

class RegistroModulos;

// The last known status of the company's authorizer in the main window's status bar: asked
// when the company is loaded and every few minutes after, off the interface thread, one query
// at a time and never again in a loop after a failure.
class MonitorStatusServico : public QObject {
public:
    MonitorStatusServico(TDM& dm, RegistroModulos& registro, QObject* pai);
    ~MonitorStatusServico() override;

    // Asks now and restarts the interval (after the company's parameters were loaded).
    void reinicia();

private:
    void consulta();
    void mostra(const webservices::SituacaoAutorizador& situacao);

    TDM& m_dm;
    RegistroModulos& m_registro;
    QTimer m_intervalo;
    std::thread m_consulta;
    bool m_emAndamento = false;
};

}  // namespace tarvo::ui
