#pragma once

#include "engine/email/MensagemEmail.h"

#include <QString>

namespace tarvo::email {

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

// An address of Google's public mail ("@gmail.com").
bool enderecoGmail(const QString& email);

// Documents go through the external sender when both the sender address and the server are
// Google's.
bool usaEnvioExterno(const QString& remetente, const QString& host);

}  // namespace tarvo::email
