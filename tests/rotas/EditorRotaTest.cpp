/*
 * Exercises EditorRota, the route editor without a window, against the ShellComBanco database and
 * offline directions over a four-town table. CTE_SIGLAS maps each abbreviation to an address.
 * Origin and destination must be set and calculaRota must succeed before points can be added or
 * the route saved. salva writes CTE_ROTAS and one CTE_ROTAS_PARADAS row per point. The editor
 * reports to the operator through operador.mensagens, which the tests read to learn why a call
 * returned false.
 */
#include "rotas/CadastroRotas.h"
#include "rotas/DirecoesOffline.h"
#include "rotas/EditorRota.h"
#include "shell/ShellComBanco.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::rotas;

namespace {

class EditorRotaTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        // The abbreviations below are inserted for company 1, the same code set in the context.
        contexto().vCodEmpresa = 1;
        municipios.adiciona(QStringLiteral("São Paulo"), QStringLiteral("SP"), {-23.5329, -46.6395});
        municipios.adiciona(QStringLiteral("Curitiba"), QStringLiteral("PR"), {-25.4195, -49.2646});
        municipios.adiciona(QStringLiteral("Joinville"), QStringLiteral("SC"), {-26.3045, -48.8487});
        municipios.adiciona(QStringLiteral("Florianópolis"), QStringLiteral("SC"), {-27.5945, -48.5477});
        for (const auto& [sigla, endereco] : {std::pair{"SAO", "SAO PAULO, SP"}, std::pair{"CWB", "CURITIBA, PR"},
                                              std::pair{"JOI", "JOINVILLE, SC"}, std::pair{"FLN", "FLORIANOPOLIS, SC"}})
            home.executa(QStringLiteral("INSERT INTO CTE_SIGLAS (COD_EMP, SIGLA, ENDERECO) VALUES (1, :s, :e)"),
                         {{QStringLiteral("s"), QString::fromLatin1(sigla)},
                          {QStringLiteral("e"), QString::fromLatin1(endereco)}});
    }

    // Each editor holds its own route state, so two editors on one database behave like two
    // separate screens.
    EditorRota editor(ServicoDirecoes& direcoes) { return EditorRota(*dm, direcoes); }

    // Returns the stored points in ORDEM order as ORDEM:SIGLA:PARADA entries separated by spaces,
    // e.g. "1:CWB:S 2::N". A point with no abbreviation leaves the middle empty. With no rows LIST
    // yields NULL, which converts to an empty string.
    QString pontosGravados(int cod)
    {
        return home
            .valor(
                QStringLiteral("SELECT LIST(ORDEM || ':' || COALESCE(SIGLA, '') || ':' || PARADA, ' ') FROM "
                               "(SELECT * FROM CTE_ROTAS_PARADAS WHERE COD_EMP = 1 AND COD_ROTA = :c ORDER BY ORDEM)"),
                {{QStringLiteral("c"), cod}})
            .toString();
    }

    CoordenadasMunicipios municipios;
};

// Save, reorder, remove and save again: the stored points are exactly the editor's, numbered
// 1, 2, ... without gaps, and loading gives them back in order.
TEST_F(EditorRotaTest, SalvaReordenaRemoveECarrega)
{
    DirecoesOffline direcoes(municipios);
    EditorRota rota = editor(direcoes);
    // Saving before any route has been computed is refused with a message.
    EXPECT_FALSE(rota.salva());
    ASSERT_EQ(mensagens(), QStringList{QStringLiteral("Crie uma Rota Primeiro!")});

    // A lower-case abbreviation is accepted and later reads back as SAO.
    rota.defineSiglaOrigem(QStringLiteral("sao"));
    rota.defineSiglaDestino(QStringLiteral("FLN"));
    EXPECT_EQ(rota.enderecoOrigem(), QStringLiteral("SAO PAULO, SP"));
    ASSERT_TRUE(rota.calculaRota());
    ASSERT_TRUE(rota.adicionaPonto(QStringLiteral("CURITIBA, PR"), QStringLiteral("CWB"), true));
    ASSERT_TRUE(rota.adicionaPonto(QStringLiteral("JOINVILLE, SC"), QString(), false));
    // A stop-over without an abbreviation is refused, so the list stays at two points.
    EXPECT_FALSE(rota.adicionaPonto(QStringLiteral("JOINVILLE, SC"), QString(), true));
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Sigla obrigatória para pontos de parada!"));
    EXPECT_EQ(rota.pontos().size(), 2);
    // detalhe has one entry per leg: origin to Curitiba, then Curitiba to destination. Joinville
    // is only a pass-through point.
    EXPECT_EQ(rota.detalhe().size(), 2);

    ASSERT_TRUE(rota.salva());
    const int cod = rota.codRota();
    EXPECT_EQ(cod, 1);
    EXPECT_EQ(rota.status(), QStringLiteral("Editando Rota 1"));
    // Curitiba is stored as a stop-over with CWB (S); Joinville has no abbreviation and is not a
    // stop (N).
    EXPECT_EQ(pontosGravados(cod), QStringLiteral("1:CWB:S 2::N"));
    const double km = home.valor(QStringLiteral("SELECT DISTANCIA_TOTAL FROM CTE_ROTAS WHERE COD = 1")).toDouble();
    EXPECT_NEAR(km, rota.calculada()->distanciaKm, 1e-6);

    // Moving Curitiba down puts it at index 1, and the last point cannot move further down. After
    // Florianópolis is added and index 1 (Curitiba) is removed, the list is Joinville,
    // Florianópolis, renumbered 1 and 2.
    ASSERT_TRUE(rota.descePonto(0));
    EXPECT_FALSE(rota.descePonto(1));
    ASSERT_TRUE(rota.adicionaPonto(QStringLiteral("FLORIANOPOLIS, SC"), QStringLiteral("FLN"), true));
    ASSERT_TRUE(rota.removePonto(1));
    ASSERT_TRUE(rota.salva());
    EXPECT_EQ(pontosGravados(cod), QStringLiteral("1::N 2:FLN:S"));

    EditorRota outro = editor(direcoes);
    ASSERT_TRUE(outro.carrega(cod));
    EXPECT_EQ(outro.siglaOrigem(), QStringLiteral("SAO"));
    EXPECT_EQ(outro.enderecoDestino(), QStringLiteral("FLORIANOPOLIS, SC"));
    ASSERT_EQ(outro.pontos().size(), 2);
    EXPECT_EQ(outro.pontos()[1].titulo, QStringLiteral("FLN"));
    // Loading a code that does not exist fails and keeps the route already loaded.
    EXPECT_FALSE(outro.carrega(99));
    EXPECT_EQ(outro.codRota(), cod);

    // Computing the main route again drops the points.
    ASSERT_TRUE(outro.calculaRota());
    EXPECT_TRUE(outro.pontos().isEmpty());
}

// A computation that fails is shown and leaves the route as it was.
TEST_F(EditorRotaTest, FalhaNoCalculoNaoMudaARota)
{
    DirecoesOffline direcoes(municipios);
    EditorRota rota = editor(direcoes);
    rota.defineSiglaOrigem(QStringLiteral("SAO"));
    rota.defineSiglaDestino(QStringLiteral("CWB"));
    ASSERT_TRUE(rota.calculaRota());
    const double antes = rota.calculada()->distanciaKm;
    EXPECT_FALSE(rota.adicionaPonto(QStringLiteral("LUGAR NENHUM"), QStringLiteral("XX"), true));
    // The failure surfaces as an ERRO message whose detail names the address that could not be
    // routed.
    EXPECT_EQ(operador.mensagens.last().tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens.last().detalhe.contains(QStringLiteral("LUGAR NENHUM")));
    EXPECT_TRUE(rota.pontos().isEmpty());
    EXPECT_DOUBLE_EQ(rota.calculada()->distanciaKm, antes);
}

// Deleting takes the points along; a new route that gets the freed code starts empty; a
// route that is a CT-e's cargo flow stays.
TEST_F(EditorRotaTest, ExclusaoLevaOsPontosEPoupaRotaDeCte)
{
    DirecoesOffline direcoes(municipios);
    EditorRota rota = editor(direcoes);
    rota.defineSiglaOrigem(QStringLiteral("SAO"));
    rota.defineSiglaDestino(QStringLiteral("FLN"));
    ASSERT_TRUE(rota.calculaRota());
    ASSERT_TRUE(rota.adicionaPonto(QStringLiteral("CURITIBA, PR"), QStringLiteral("CWB"), true));
    ASSERT_TRUE(rota.salva());
    ASSERT_EQ(rota.codRota(), 1);

    // A CT-e with FLUXO_ROTA = 1 pins route 1. exclui refuses, names the CT-e by its number and
    // leaves the route and its points in place.
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, NUMERO, FLUXO_ROTA) VALUES (1, 1, 57, 37, 1)"));
    EXPECT_FALSE(rota.exclui());
    EXPECT_EQ(operador.mensagens.last().detalhe, QStringLiteral("CT-e número 37"));
    EXPECT_EQ(rota.codRota(), 1);
    EXPECT_EQ(pontosGravados(1), QStringLiteral("1:CWB:S"));

    home.executa(QStringLiteral("UPDATE CTE SET FLUXO_ROTA = NULL"));
    ASSERT_TRUE(rota.exclui());
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Rota Excluida com Sucesso!"));
    // After the deletion the editor is back to code 0 and no point rows remain.
    EXPECT_EQ(rota.codRota(), 0);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_ROTAS_PARADAS")).toInt(), 0);

    rota.defineSiglaOrigem(QStringLiteral("CWB"));
    rota.defineSiglaDestino(QStringLiteral("JOI"));
    ASSERT_TRUE(rota.calculaRota());
    ASSERT_TRUE(rota.salva());
    // The new route reuses code 1 and must not inherit the deleted route's points.
    EXPECT_EQ(rota.codRota(), 1);
    EXPECT_EQ(pontosGravados(1), QString());
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_ROTAS")).toInt(), 1);
}

TEST(FormataKmTest, VirgulaDecimalSemZerosAoFim)
{
    // The decimal separator is a comma, there are at most two decimals and trailing zeros are
    // dropped: 12.345 shows as 12,35, and 408 shows no decimal part.
    EXPECT_EQ(EditorRota::formataKm(1234.5), QStringLiteral("1234,5 km"));
    EXPECT_EQ(EditorRota::formataKm(408), QStringLiteral("408 km"));
    EXPECT_EQ(EditorRota::formataKm(12.345), QStringLiteral("12,35 km"));
}

}  // namespace
