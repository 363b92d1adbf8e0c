/*
 * Runs InicioAplicacao with a login callback. A matching version and a successful login return -1,
 * a declined login returns 0, and a version mismatch returns 1 without calling login. Each TDM
 * lives in its own block, so it is destroyed before the next run.
 */
#include "comum/ArquivoIni.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

TEST(InicioAplicacaoTest, LoginDepoisDaVerificacaoDeVersao)
{
    teste::HomeTemporaria home;
    teste::InteracaoRoteirizada operador;
    int logins = 0;
    {
        TDM dm(home.pasta(), operador);
        EXPECT_EQ(InicioAplicacao(dm).executa([&] { return ++logins, true; }), -1) << "segue para a janela principal";
    }
    {
        TDM dm(home.pasta(), operador);
        EXPECT_EQ(InicioAplicacao(dm).executa([&] { return ++logins, false; }), 0) << "desistiu no login";
    }
    EXPECT_EQ(logins, 2);

    // Release 99 in versaoCTE.txt no longer matches the database row, which forces the mismatch
    // path.
    ArquivoIni(home.arquivo(QStringLiteral("versaoCTE.txt")))
        .grava(QStringLiteral("Controle"), QStringLiteral("Release"), QStringLiteral("99"));
    TDM dm(home.pasta(), operador);
    EXPECT_EQ(InicioAplicacao(dm).executa([&] { return ++logins, true; }), 1);
    EXPECT_EQ(logins, 2) << "versão diferente: sem login";
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("CTE - Versão"));
}

}  // namespace
