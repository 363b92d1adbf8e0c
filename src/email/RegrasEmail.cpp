/*
 * Picks default SMTP settings for a sender address by substring matches against a small provider
 * table. It also decides the external route when both the sender address and the host are
 * Google's.
 */
#include "email/RegrasEmail.h"

#include <array>

namespace tarvo::email {

namespace {

struct Provedor {
    const char* dominio;  // after the "@", compared as typed
    const char* host;
    int porta;  // 0: the common default
    int tipo;   // -1: the common default
};

// Published submission servers; a later match overrides an earlier one.
constexpr std::array kProvedores{
    Provedor{"@hotmail.", "smtp-mail.outlook.com", 0, -1}, Provedor{"@outlook.", "smtp-mail.outlook.com", 0, -1},
    Provedor{"@terra.com.br", "smtp.terra.com.br", 0, -1}, Provedor{"@veltrano.com.br", "mail.veltrano.com.br", 0, -1},
    Provedor{"@bol.com.br", "smtps.bol.com.br", 0, 2},     Provedor{"@yahoo.", "smtp.mail.yahoo.com", 465, 1},
};

}  // namespace

ConfiguracaoPadraoSmtp configuracaoPadraoSmtp(const QString& email)
{
    ConfiguracaoPadraoSmtp padrao;
    for (const Provedor& p : kProvedores) {
        if (!email.contains(QLatin1String(p.dominio)))
            continue;
        padrao.host = QLatin1String(p.host);
        if (p.porta)
            padrao.porta = p.porta;
        if (p.tipo >= 0)
            padrao.tipo = p.tipo;
    }
    return padrao;
}

bool enderecoGmail(const QString& email)
{
    // Unlike the provider table, this check ignores case.
    return email.contains(QLatin1String("@gmail.com"), Qt::CaseInsensitive);
}

bool usaEnvioExterno(const QString& remetente, const QString& host)
{
    // A Gmail sender on any other server stays on the mail component.
    return enderecoGmail(remetente) && host.contains(QLatin1String("gmail"), Qt::CaseInsensitive);
}

}  // namespace tarvo::email
