/*
 * Checks that seeding the default cost-centre accounts is all or nothing. A trigger added for the
 * test raises an exception on account 401007. SemeiaContasPadrao must then return 0, show one ERRO
 * message and leave the emptied table empty. Once the trigger is dropped, it seeds 26 accounts
 * around a row the operator already had, and a second run adds none.
 */
#include "registers/CentroCusto.h"
#include "shell/ShellComBanco.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

class CentroCustoTest : public teste::ShellComBanco {};

// The default accounts go in together or not at all: a failure on the last one leaves the
// table as it was and tells the operator why.
TEST_F(CentroCustoTest, ErroNaSemeaduraNaoDeixaContasPelaMetade)
{
    home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO"));
    // The exception and trigger exist only in this database and make the insert of one default
    // account fail midway.
    home.executa(QStringLiteral("CREATE EXCEPTION CONTA_PROIBIDA 'conta proibida'"));
    home.executa(
        QStringLiteral("CREATE TRIGGER TESTE_CONTA FOR CENTRO_CUSTO BEFORE INSERT AS BEGIN "
                       "IF (NEW.CONTA = '401007') THEN EXCEPTION CONTA_PROIBIDA; END"));
    EXPECT_EQ(CadastroCentroCusto::SemeiaContasPadrao(*dm), 0);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].mensagem.startsWith(QStringLiteral("Erro = ")))
        << operador.mensagens[0].mensagem.toStdString();
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO")).toInt(), 0);

    home.executa(QStringLiteral("DROP TRIGGER TESTE_CONTA"));
    // Code 40 is already taken, so the 26 seeded accounts get codes 41 through 66, as checked
    // below.
    home.executa(
        QStringLiteral("INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED) "
                       "VALUES (40, 'MINHA CONTA', '501001', 'A', 'D', 0)"));
    EXPECT_EQ(CadastroCentroCusto::SemeiaContasPadrao(*dm), 26);
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT MIN(CODIGO) || '-' || MAX(CODIGO) FROM CENTRO_CUSTO WHERE CODIGO <> 40")),
        QStringLiteral("41-66"));
    // Every default account now exists, so a rerun inserts nothing and returns 0.
    EXPECT_EQ(CadastroCentroCusto::SemeiaContasPadrao(*dm), 0);
}

}  // namespace
