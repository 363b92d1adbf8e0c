/*
 * Checks that two connections to one Firebird server, one per workstation, cannot take the next
 * CT-e number at the same time. Station A increments the counter and keeps its transaction open,
 * which holds the row. B's update on that row must fail with a lock error. Once A commits, B
 * retries and continues from A's number.
 */
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "support/HomeTemporaria.h"
#include "support/ServidorFirebirdTeste.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// The increment and the read of the new value happen in one UPDATE ... RETURNING on company 1, so
// a counter at 10 returns 11.
int proximoNumero(db::Transacao& numeracao)
{
    db::Consulta atualiza(numeracao);
    atualiza.prepara(
        QStringLiteral("UPDATE PARAMETROS_CTE SET NUMERO_INICIAL = NUMERO_INICIAL + 1 WHERE COD_EMP = 1 "
                       "RETURNING NUMERO_INICIAL"));
    atualiza.executa();
    EXPECT_TRUE(atualiza.proximo());
    return atualiza.valor(0).toInt();
}

TEST(BloqueioEntreEstacoesTest, NumeracaoTravadaPorOutraEstacaoFalhaEDepoisContinua)
{
    const teste::ServidorFirebirdTeste servidor = teste::ServidorFirebirdTeste::le();
    teste::HomeTemporaria home(&servidor);
    ASSERT_FALSE(home.parametros().servidor.isEmpty());

    db::Conexao estacaoA(home.parametros());
    db::Conexao estacaoB(home.parametros());
    estacaoA.conecta();
    estacaoB.conecta();

    db::Transacao numeracaoA(estacaoA);
    numeracaoA.inicia();
    // This transaction stays open until the commit below, holding the lock on the counter row.
    const int numeroA = proximoNumero(numeracaoA);

    db::Transacao numeracaoB(estacaoB);
    numeracaoB.inicia();
    try {
        proximoNumero(numeracaoB);
        FAIL() << "a segunda estação numerou sobre uma linha travada";
    } catch (const db::ErroBanco& e) {
        // bloqueio() tells a lock conflict apart from other database errors.
        EXPECT_TRUE(e.bloqueio()) << e.what();
    }
    // The failed transaction is rolled back before it is started again.
    numeracaoB.rollback();

    numeracaoA.commit();
    numeracaoB.inicia();
    // After A's commit, B sees A's value and adds one to it.
    EXPECT_EQ(proximoNumero(numeracaoB), numeroA + 1) << "depois do commit a outra estação segue a numeração";
    numeracaoB.commit();
}

}  // namespace
