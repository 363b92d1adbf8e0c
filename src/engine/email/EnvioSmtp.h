#pragma once

#include "engine/email/MensagemEmail.h"
#include "engine/email/StatusEmail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo {

// Delivers a built message over SMTP with libcurl, trying again (up to the configured
// attempts) while the failure may pass; blocks the calling thread. The server's
// certificate is always verified. Throws EFiscException with a Portuguese message.
void EnviaSmtp(const TConfiguracaoSmtp& servidor, const QString& remetente, const QStringList& destinatarios,
               const QByteArray& conteudo, const std::function<void(TStatusEmail)>& aoMudarStatus);

}  // namespace tarvo
