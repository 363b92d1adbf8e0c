#pragma once

#include "engine/email/MensagemEmail.h"
#include "engine/email/StatusEmail.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tarvo {

class CanalEventosEmail;

// The mail component: SMTP settings, the message being composed and Enviar, which
// delivers a copy of the message on the process's mail thread, one message at a time.
// Status and errors come back as signals on the thread the component lives on.
class TFiscMail : public QObject {
    Q_OBJECT

public:
    explicit TFiscMail(QObject* parent = nullptr);
    ~TFiscMail() override;

    TConfiguracaoSmtp Servidor;
    TMensagemEmail Mensagem;

    // Recipients, attachments and bodies; settings, sender and subject stay.
    void Limpar();
    // Each address of the text (separated by ";" or ",") becomes a recipient.
    void AdicionarDestinatario(const QString& enderecos, const QString& nome = {});
    // Named after the file unless a name is given; the file is read when Enviar is called.
    void AdicionarAnexo(const QString& arquivo, const QString& nome = {});
    // Returns at once; the outcome arrives through MailProcess and MailException.
    void Enviar();

Q_SIGNALS:
    void MailProcess(tarvo::TFiscMail* mail, tarvo::TStatusEmail status);
    void MailException(tarvo::TFiscMail* mail, const QString& erro);

private:
    std::shared_ptr<CanalEventosEmail> canal_;
};

}  // namespace tarvo
