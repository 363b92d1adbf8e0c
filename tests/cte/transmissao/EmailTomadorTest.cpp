/*
 * Checks that `emailDoTomador` picks the address of the party named in `ide.toma03.toma`, and the
 * `toma4` address for `tmOutros`.
 */
#include "cte/transmissao/EmailTomador.h"
#include "engine/cte/TCTe.h"

#include <gtest/gtest.h>

using namespace tarvo::cte;

TEST(EmailTomador, EnderecoDaParteQueTomaOServico)
{
    TCTe cte;
    cte.rem.email = QStringLiteral("rem@x.com");
    cte.exped.email = QStringLiteral("exped@x.com");
    cte.receb.email = QStringLiteral("receb@x.com");
    cte.dest.email = QStringLiteral("dest@x.com");
    cte.ide.toma4.email = QStringLiteral("outro@x.com");
    // Every party has its own address, so a wrong pick shows which party was taken. One TCTe is
    // reused and only the taker changes between cases.
    const std::pair<TpcteTomador, const char*> casos[] = {{TpcteTomador::tmRemetente, "rem@x.com"},
                                                          {TpcteTomador::tmExpedidor, "exped@x.com"},
                                                          {TpcteTomador::tmRecebedor, "receb@x.com"},
                                                          {TpcteTomador::tmDestinatario, "dest@x.com"},
                                                          {TpcteTomador::tmOutros, "outro@x.com"}};
    for (const auto& [tomador, email] : casos) {
        cte.ide.toma03.toma = tomador;
        EXPECT_EQ(emailDoTomador(cte).toStdString(), email);
    }
}
