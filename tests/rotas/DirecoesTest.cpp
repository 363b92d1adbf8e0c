/*
 * Checks both direction services behind a common calcula call. DirecoesOffline estimates distances
 * from a table of town coordinates, and DirecoesOnline queries an HTTP directions service, played
 * here by a local Python server. A request holds an origin, a destination and intermediate points,
 * each with an address, an abbreviation and a flag that makes it a stop-over. The result holds one
 * leg per stop-over plus the closing leg, and says whether it is an estimate. The offline tests
 * also cover how an address is matched to a town.
 */
#include "rotas/DirecoesOffline.h"
#include "rotas/DirecoesOnline.h"
#include "support/Ambiente.h"
#include "support/ServidorLocal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace tarvo;
using namespace tarvo::rotas;

namespace {

// The function-local static loads the reference table on first use and shares it among the tests
// that call this function.
const CoordenadasMunicipios& municipiosIbge()
{
    static const CoordenadasMunicipios tabela = CoordenadasMunicipios::carrega(teste::pastaRefData() + "/data");
    return tabela;
}

// The estimate from the IBGE table against the road distance São Paulo → Curitiba (408 km by
// BR-116) → Florianópolis (300 km by BR-376 and BR-101), Curitiba a stop-over.
TEST(DirecoesOfflineTest, SaoPauloCuritibaFlorianopolisPertoDaDistanciaRodoviaria)
{
    DirecoesOffline direcoes(municipiosIbge());
    // The intermediate point carries the abbreviation CWB and the stop-over flag, so it ends the
    // first leg.
    const auto resultado =
        direcoes.calcula({QStringLiteral("SÃO PAULO, SP, BRASIL"),
                          QStringLiteral("Florianópolis - SC"),
                          {{QStringLiteral("Rua XV de Novembro, Curitiba/PR"), QStringLiteral("CWB"), true}}});
    EXPECT_TRUE(resultado.estimativa);
    ASSERT_EQ(resultado.trechos.size(), 2);
    // Leg ends give the town as named in the table rather than the address typed in the request.
    EXPECT_EQ(resultado.trechos[0].enderecoFim, QStringLiteral("Curitiba, PR"));
    EXPECT_EQ(resultado.trechos[1].enderecoFim, QStringLiteral("Florianópolis, SC"));
    const double km = resultado.distanciaMetros() / 1000.0;
    // 708 km is 408 plus 300; a 15% tolerance accepts totals between about 602 and 814 km.
    EXPECT_LT(std::abs(km - 708.0) / 708.0, 0.15) << km;
    EXPECT_LT(std::abs(resultado.trechos[0].distanciaMetros / 1000.0 - 408.0) / 408.0, 0.15);
}

// The town of an address: the state named in it decides between namesakes, the longest name
// between a town and one whose name it contains; an address without a known town is refused.
TEST(DirecoesOfflineTest, MunicipioDoEndereco)
{
    // Santa Helena exists in both PR and SC, and the state written in the address picks one.
    // Curitibanos contains Curitiba, so the longer name has to win.
    const struct {
        const char* endereco;
        const char* nome;
        const char* uf;
    } casos[] = {
        {"Santa Helena, PR, Brasil", "Santa Helena", "PR"},
        {"AV BRASIL 100 - SANTA HELENA/SC", "Santa Helena", "SC"},
        {"Curitibanos - SC", "Curitibanos", "SC"},
        {"rod. br 277 km 10, curitiba pr", "Curitiba", "PR"},
        {"Cascavel, PR", "Cascavel", "PR"},
    };
    for (const auto& caso : casos) {
        const auto municipio = municipiosIbge().localiza(QString::fromUtf8(caso.endereco));
        ASSERT_TRUE(municipio.has_value()) << caso.endereco;
        EXPECT_EQ(municipio->nome, QString::fromUtf8(caso.nome)) << caso.endereco;
        EXPECT_EQ(municipio->uf, QString::fromUtf8(caso.uf)) << caso.endereco;
    }
    DirecoesOffline direcoes(municipiosIbge());
    // An address with no known town makes calcula throw instead of returning an empty result.
    EXPECT_THROW(direcoes.calcula({QStringLiteral("Curitiba, PR"), QStringLiteral("ENDERECO QUALQUER"), {}}),
                 std::runtime_error);
}

// A pass-through point bends the leg; only stop-overs end one.
TEST(DirecoesOfflineTest, PontoDePassagemNaoTerminaTrecho)
{
    // Three towns one degree apart in a line: A at 0, B at 1 and C at 2.
    CoordenadasMunicipios tabela;
    tabela.adiciona(QStringLiteral("A"), QStringLiteral("PR"), {0, 0});
    tabela.adiciona(QStringLiteral("B"), QStringLiteral("PR"), {0, 1});
    tabela.adiciona(QStringLiteral("C"), QStringLiteral("PR"), {0, 2});
    // With 1.0 as the second argument, the legs come out as bare sphere distances, which the
    // checks compare with whole degrees.
    DirecoesOffline direcoes(tabela, 1.0);
    const auto resultado =
        direcoes.calcula({QStringLiteral("A PR"),
                          QStringLiteral("A PR"),
                          {{QStringLiteral("C PR"), {}, false}, {QStringLiteral("B PR"), {}, true}}});
    ASSERT_EQ(resultado.trechos.size(), 2);
    const double grau = DirecoesOffline::distanciaMetros({0, 0}, {0, 1});
    // One degree is about 111.2 km, the length of one degree of arc on a sphere of 6371 km radius
    // (6371000·π/180 ≈ 111195 m).
    EXPECT_NEAR(grau, 111195, 5);
    // Leg 1 runs A → C (pass-through, 2°) → B (stop-over, 1°), 3° in all; leg 2 runs B → A, 1°.
    EXPECT_NEAR(resultado.trechos[0].distanciaMetros, 3 * grau, 1);
    EXPECT_NEAR(resultado.trechos[1].distanciaMetros, grau, 1);
}

TEST(DirecoesOnlineTest, TrechosDoServicoNaRedeLocal)
{
    // Starts the Python fake for the length of the test and provides the port it listens on.
    teste::ServidorLocal servidor({teste::pastaFontes() + QStringLiteral("/tests/rotas/servidor_direcoes.py")});
    const QString endereco = QStringLiteral("http://127.0.0.1:%1/directions/json").arg(servidor.porta());

    DirecoesOnline direcoes(endereco, QStringLiteral("chave-teste"));
    const auto resultado = direcoes.calcula({QStringLiteral("São Paulo, SP"),
                                             QStringLiteral("Florianópolis, SC"),
                                             {{QStringLiteral("Registro, SP"), {}, false},
                                              {QStringLiteral("Curitiba & Região, PR"), QStringLiteral("CWB"), true}}});
    EXPECT_FALSE(resultado.estimativa);
    ASSERT_EQ(resultado.trechos.size(), 2);
    // The & in the stop-over address comes back unchanged as the leg end.
    EXPECT_EQ(resultado.trechos[0].enderecoFim, QStringLiteral("Curitiba & Região, PR"));
    EXPECT_EQ(resultado.trechos[1].enderecoFim, QStringLiteral("Florianópolis, SC"));
    // 300000 m is the total distance the local server reports for this request.
    EXPECT_DOUBLE_EQ(resultado.distanciaMetros(), 300000);

    // The server rejects a different key with REQUEST_DENIED, and calcula turns that into a
    // runtime_error whose text contains the status.
    DirecoesOnline recusado(endereco, QStringLiteral("outra"));
    try {
        recusado.calcula({QStringLiteral("A"), QStringLiteral("B"), {}});
        FAIL() << "a refused key must fail";
    } catch (const std::runtime_error& erro) {
        EXPECT_NE(QString::fromUtf8(erro.what()).indexOf(QStringLiteral("REQUEST_DENIED")), -1) << erro.what();
    }
    // A body that is not JSON also throws rather than yielding an empty result.
    EXPECT_THROW(DirecoesOnline::leResposta("<html>"), std::runtime_error);
}

}  // namespace
