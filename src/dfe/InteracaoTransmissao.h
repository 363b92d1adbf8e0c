#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::dfe {

// What the transmission workflows of every family show besides the message dialog.
class InteracaoTransmissao {
public:
    virtual ~InteracaoTransmissao() = default;
    // The validation-errors window: the engine's alert lines and the complete error.
    virtual void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto) = 0;
    // A plain message box.
    virtual void MensagemSimples(const QString& mensagem) = 0;
    // The e-mail window with the recipient and the attachments.
    virtual void AbreEmail(const QString& destinatario, const QStringList& anexos) = 0;
};

}  // namespace tarvo::dfe
