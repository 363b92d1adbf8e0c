/*
 * Checks that the CT-e transmission window's accounting hand-offs reach the test server: an
 * authorised document and one correction letter. It also checks that the integration id is written
 * back only to the issuing company's row.
 */
#include "contabil/ContabilComBanco.h"

#include "cte/transmissao/ui/TransmissaoEmissao.h"

#include <QJsonArray>

namespace tarvo::teste {

namespace {

using EntregaCteJanelaTest = ContabilComBanco;

// The hand-offs the CT-e window gives its workflows reach the accounting server.
TEST_F(EntregaCteJanelaTest, AutorizacaoECartaDoCteChegamAoServidor)
{
    iniciaServidor();
    configura();
    const QString arquivo = cteAutorizado(4, 1, 91);
    // A CT-e with the same COD in company 2 must keep no integration id, so the write-back must
    // match the company as well as the code.
    cteAutorizado(4, 2, 92);

    ui::IntegracoesJanela(*dm, nullptr)
        .EntregaContabilidade(dfe::FamiliaDocumento::CTe, {4, arquivo, QDateTime::currentDateTime(), 57, 91, 0, 1,
                                                           chave(91), QStringLiteral("cte")});
    ui::ContabilidadeCartaJanela(*dm).EnviaCartaCorrecao(true, 1, chave(91), contexto().vCnpjEmpresa, 91,
                                                         QStringLiteral("14/12/2026 10:00:00"), QStringLiteral("1"),
                                                         QStringLiteral("Rua Nova"), arquivo);

    EXPECT_EQ(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 4, 1).toLongLong(),
              estado()[u"documentos"][chave(91)][u"id"].toInteger());
    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 4, 2).isValid());
    EXPECT_EQ(estado()[u"cartas"].toArray().size(), 1);
    // Both hand-offs succeed without showing the operator any message.
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

}  // namespace

}  // namespace tarvo::teste
