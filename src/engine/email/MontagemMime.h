#pragma once

#include "engine/email/MensagemEmail.h"

#include <QByteArray>
#include <QDateTime>

namespace tarvo {

// The message as sent after DATA: UTF-8 headers in RFC 2047 words, text and HTML as
// multipart/alternative, attachments in base64 under multipart/mixed, CRLF line ends.
// Throws EFiscException when the sender, a recipient or the recipient list is unusable.
QByteArray MontaMime(const TMensagemEmail& mensagem, const QDateTime& data);

}  // namespace tarvo
