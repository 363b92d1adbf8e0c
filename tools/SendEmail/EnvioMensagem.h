#pragma once

#include <QString>

namespace tarvo::email {

// Sends the message file at `relativa` inside `pasta` and leaves the answer file beside
// it; the account file and the message are removed. True when the message was accepted.
bool enviaMensagemDaFila(const QString& pasta, const QString& relativa);

}  // namespace tarvo::email
