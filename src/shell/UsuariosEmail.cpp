/*
 * Proposes outgoing-mail settings for a sender address. It starts from the defaults of
 * ConfiguracaoPadraoEmail and applies the table entry whose domain matches the address's domain.
 */
#include "shell/UsuariosEmail.h"

#include <array>

namespace tarvo {

namespace {

// In an entry, smtp always replaces the empty default, while porta and protocolo replace the
// defaults only when set.
struct Provedor {
    const char* dominio;
    const char* smtp;
    const char* porta;  // nullptr: the general default
    int protocolo;      // -1: the general default
};

// The providers' published submission servers.
constexpr std::array kProvedores{
    Provedor{"gmail.com", "smtp.gmail.com", "465", 1},
    Provedor{"hotmail.com", "smtp-mail.outlook.com", nullptr, -1},
    Provedor{"outlook.com", "smtp-mail.outlook.com", nullptr, -1},
    Provedor{"terra.com.br", "smtp.terra.com.br", nullptr, -1},
    Provedor{"bol.com.br", "smtps.bol.com.br", nullptr, 2},
    Provedor{"yahoo.com", "smtp.mail.yahoo.com", "465", 1},
    Provedor{"yahoo.com.br", "smtp.mail.yahoo.com", "465", 1},
    Provedor{"veltrano.com.br", "mail.veltrano.com.br", nullptr, -1},
};

}  // namespace

ConfiguracaoPadraoEmail configuracaoPadraoEmail(const QString& endereco)
{
    ConfiguracaoPadraoEmail configuracao;
    if (!endereco.contains(QLatin1Char('@')))
        return configuracao;
    const QString dominio = endereco.trimmed().section(QLatin1Char('@'), -1).toLower();
    for (const Provedor& provedor : kProvedores) {
        if (dominio != QLatin1String(provedor.dominio))
            continue;
        configuracao.smtp = QString::fromLatin1(provedor.smtp);
        if (provedor.porta)
            configuracao.porta = QString::fromLatin1(provedor.porta);
        if (provedor.protocolo >= 0)
            configuracao.protocolo = provedor.protocolo;
    }
    return configuracao;
}

}  // namespace tarvo
