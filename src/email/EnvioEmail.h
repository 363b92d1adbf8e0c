#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvo {
class TDM;
}

namespace tarvo::email {

class EnvioEmailExterno;

// What the mail window holds.
struct EmailDocumentos {
    QString para;
    QString assunto;
    QString mensagem;
    QStringList anexos;
    bool enviarPdfs = true;
};

// Mails documents from the company's mailbox: through the mail component (on its worker
// thread; the outcome comes through its events) or, for a Gmail sender on Google's server,
// through the external sender program.
class EnvioEmail {
public:
    EnvioEmail(TDM& dm, EnvioEmailExterno& externo);

    // The company's settings into the mail component, and its subject and message.
    EmailDocumentos prepara(const QString& destinatario, const QStringList& anexos);

    // "Enviar Email" of the mail window.
    void envia(const EmailDocumentos& email);

    // A document mailed without the window, with the company's subject and message: the
    // external sender takes `anexosExterno`, the mail component `anexosComponente`.
    void EnviaDocumentos(const QString& destinatario, const QStringList& anexosExterno,
                         const QStringList& anexosComponente);

    // The authorized CT-e `chave` (its XML at `arquivoXml`) to its payer, when the payer has an
    // address: the external sender takes the XML and the PDF beside it, the mail component the
    // XML and the PDF of `pastaPdf` (the company's PDF folder for the date the CT-e was sent).
    void EnviaCteAutorizado(const QString& destinatario, const QString& chave, const QString& arquivoXml,
                            const QString& pastaPdf);

private:
    bool usaExterno() const;
    void entregaExterno(const QString& destinatario, const QStringList& anexos);

    TDM& m_dm;
    EnvioEmailExterno& m_externo;
};

}  // namespace tarvo::email
