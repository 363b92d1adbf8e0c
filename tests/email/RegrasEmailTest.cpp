/*
 * Table checks of the e-mail rules. One part derives the default SMTP host, port and type from a
 * sender address. The other decides when the external sender is used, which needs both the sender
 * and the server to belong to Gmail.
 */
#include "email/RegrasEmail.h"

#include <gtest/gtest.h>

using namespace tarvo::email;

namespace {

TEST(RegrasEmailTest, ConfiguracaoPadraoPorProvedor)
{
    struct Caso {
        const char* email;
        const char* host;
        int porta;
        int tipo;
    };
    for (const Caso& c : {
             // A Gmail sender gets an empty host and the same 587 and type 2 as an unknown domain,
             // so only listed providers fill the host. Every case expects authentication 1.
             Caso{"emissor@gmail.com", "", 587, 2},
             Caso{"emissor@hotmail.com", "smtp-mail.outlook.com", 587, 2},
             Caso{"emissor@outlook.com.br", "smtp-mail.outlook.com", 587, 2},
             Caso{"emissor@terra.com.br", "smtp.terra.com.br", 587, 2},
             Caso{"emissor@veltrano.com.br", "mail.veltrano.com.br", 587, 2},
             Caso{"emissor@bol.com.br", "smtps.bol.com.br", 587, 2},
             Caso{"emissor@yahoo.com.br", "smtp.mail.yahoo.com", 465, 1},
             Caso{"emissor@HOTMAIL.COM", "", 587, 2},  // compared as typed
             Caso{"transportes@empresa.com.br", "", 587, 2},
         }) {
        SCOPED_TRACE(c.email);
        const ConfiguracaoPadraoSmtp padrao = configuracaoPadraoSmtp(QString::fromLatin1(c.email));
        EXPECT_EQ(padrao.host, QString::fromLatin1(c.host));
        EXPECT_EQ(padrao.porta, c.porta);
        EXPECT_EQ(padrao.tipo, c.tipo);
        EXPECT_EQ(padrao.autenticacao, 1);
    }
}

TEST(RegrasEmailTest, SoRemetenteEServidorDoGmailUsamOEnvioExterno)
{
    EXPECT_TRUE(usaEnvioExterno(QStringLiteral("emissor@gmail.com"), QStringLiteral("smtp.gmail.com")));
    EXPECT_FALSE(usaEnvioExterno(QStringLiteral("emissor@gmail.com"), QStringLiteral("smtp.empresa.com.br")));
    EXPECT_FALSE(usaEnvioExterno(QStringLiteral("emissor@empresa.com.br"), QStringLiteral("smtp.gmail.com")));
    // The domain must come after the @, so "gmail.com" in the local part does not count.
    EXPECT_FALSE(usaEnvioExterno(QStringLiteral("gmail.com@empresa.com.br"), QStringLiteral("smtp.gmail.com")));
}

}  // namespace
