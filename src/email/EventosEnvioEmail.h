#pragma once

#include "engine/email/StatusEmail.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo {
class Interacao;
class TFiscMail;
}  // namespace tarvo

namespace tarvo::email {

// The program's status window, as the mail events use it.
class JanelaStatus {
public:
    virtual ~JanelaStatus() = default;
    // Shown non-modally, in front, with this status line.
    virtual void mostraStatus(const QString& texto) = 0;
    virtual void fecha() = 0;
};

// Tells the operator how the sends of the mail component go: a status window while it
// works, a message when it is done or failed. Lives as a child of the component.
class EventosEnvioEmail : public QObject {
    Q_OBJECT
public:
    using CriaJanelaStatus = std::function<std::unique_ptr<JanelaStatus>()>;

    EventosEnvioEmail(TFiscMail& mail, Interacao& interacao, CriaJanelaStatus criaJanela);
    ~EventosEnvioEmail() override;

    void EnviaEmailMailProcess(TFiscMail* mail, TStatusEmail status);
    void EnviaEmailMailException(TFiscMail* mail, const QString& erro);

private:
    void mostra(const QString& texto);
    void fechaJanela();

    Interacao& m_interacao;
    CriaJanelaStatus m_criaJanela;
    std::unique_ptr<JanelaStatus> m_janela;  // created on first need
};

}  // namespace tarvo::email
