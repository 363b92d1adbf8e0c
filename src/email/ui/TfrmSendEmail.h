#pragma once

#include "email/EnvioEmail.h"
#include "email/EnvioEmailExterno.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Envio de Email": a message with documents to one recipient, from the company's mailbox.
class TfrmSendEmail : public QDialog {
    Q_OBJECT
public:
    // Filled with the recipient, the attachments and the company's subject and message.
    TfrmSendEmail(TDM& dm, const QString& destinatario, const QStringList& anexos, QWidget* parent = nullptr);
    ~TfrmSendEmail() override;

    // Shows the window modally with the recipient and the full paths of the attachments.
    static void EnviarEmail(TDM& dm, const QString& destinatario, const QStringList& anexos, QWidget* parent = nullptr);

private:
    void montaTela();
    void enviar();

    TDM& m_dm;
    std::unique_ptr<email::EnvioEmailExterno> m_externo;
    email::EnvioEmail m_envio;
    QLineEdit* m_para = nullptr;
    QLineEdit* m_assunto = nullptr;
    QPlainTextEdit* m_mensagem = nullptr;
    QListWidget* m_anexos = nullptr;
    QRadioButton* m_enviarPdfs = nullptr;
};

}  // namespace tarvo::ui
