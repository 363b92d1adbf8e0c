#pragma once

#include "engine/email/MensagemEmail.h"

#include <QString>

namespace tarvo::email {

// SMTP_TIPO: 0 "Nenhuma", 1 "SSL" (TLS from the first byte), 2 "TLS" (STARTTLS),
// 3 "SSL+TLS".
void aplicaTipoSeguranca(TConfiguracaoSmtp& servidor, int tipo);

// What "Carregar configuração padrão?" puts in the company's mail settings for a sender
// address. Submission port 587 speaks STARTTLS, so it goes with type 2; Yahoo's port 465
// with type 1.
struct ConfiguracaoPadraoSmtp {
    int porta = 587;
    int tipo = 2;
    int autenticacao = 1;
    QString host;  // empty: the server box keeps what it holds
};

ConfiguracaoPadraoSmtp configuracaoPadraoSmtp(const QString& email);

// The HTML page a message text goes out in.
QString corpoHtmlEmail(const QString& mensagem);

// An address of Google's public mail ("@gmail.com").
bool enderecoGmail(const QString& email);

// Documents go through the external sender when both the sender address and the server are
// Google's.
bool usaEnvioExterno(const QString& remetente, const QString& host);

}  // namespace tarvo::email
