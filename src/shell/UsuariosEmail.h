#pragma once

#include <QString>

namespace tarvo {

// Settings offered for a sender address: port 587 with STARTTLS ("TLS"), authentication,
// and the outgoing server (with its own port or security type) of the known providers;
// port 465 goes with "SSL".
struct ConfiguracaoPadraoEmail {
    QString porta = QStringLiteral("587");
    int protocolo = 2;  // PROTOCOLOSSL: 0 none, 1 SSL, 2 TLS, 3 SSL+TLS
    int autenticacao = 1;
    QString smtp;  // empty for an unknown provider: the server box is left as it is
};

ConfiguracaoPadraoEmail configuracaoPadraoEmail(const QString& endereco);

}  // namespace tarvo
