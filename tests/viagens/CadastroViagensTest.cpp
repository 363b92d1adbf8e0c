/*
 * Tests the trip register against a test database: trip numbering, the rule for a vehicle on the
 * road, the starting odometer, cost-center entries, plate search, and the average and status
 * helpers. The fixture inserts three vehicles (7 and 8 of company 1, 9 of company 2) and four cost
 * centers: two summary ones, one for fuel and one other. It then opens the trip dataset filtered
 * to company 1 and ordered by trip number. novaViagem drives an insert through that dataset and
 * turns a refusal into 0.
 */
#include "shell/AbortoSilencioso.h"
#include "shell/ShellComBanco.h"
#include "viagens/CadastroViagens.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace tarvo::viagens;

namespace {

class CadastroViagensTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        contexto().vCodEmpresa = 1;
        // Emplaced only after the base SetUp, because CadastroViagens needs the dm it creates.
        viagens.emplace(*dm);
        home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA) VALUES (7, 1, 'ABC1D23')"));
        home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA) VALUES (8, 1, 'XYZ9K88')"));
        home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA) VALUES (9, 2, 'ABC1D99')"));
        home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO"));
        home.executa(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, COMBUSTIVEL) VALUES "
            "(1, 'DESPESAS', '1', 'S', 'D', 0, 'N')"));
        home.executa(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, COMBUSTIVEL) VALUES "
            "(2, 'VEICULO', '101', 'S', 'D', 0, 'N')"));
        home.executa(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, COMBUSTIVEL) VALUES "
            "(3, 'DIESEL', '101001', 'A', 'D', 0, 'S')"));
        home.executa(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, COMBUSTIVEL) VALUES "
            "(4, 'PEDAGIO', '101002', 'A', 'D', 0, 'N')"));
        viagens->viagens().defineSql(CadastroViagens::selectViagens() + QStringLiteral(" WHERE ") +
                                     CadastroViagens::condicaoEmpresa() + QStringLiteral(" ORDER BY V.COD_VIAGEM"));
        viagens->viagens().abre();
    }

    void TearDown() override { viagens->viagens().fecha(); }

    // A new trip of the vehicle leaving on the date; its number, or 0 when refused.
    int novaViagem(int veiculo, const QDate& saida)
    {
        db::DataSet& dados = viagens->viagens();
        // The vehicle is set through defineVeiculo and not as a column, so the register applies
        // its own rules for the vehicle.
        dados.insere();
        dados.defineValor(QStringLiteral("ORIGEM"), 4106902);
        dados.defineValor(QStringLiteral("DESTINO"), 4205407);
        dados.defineValor(QStringLiteral("DATA_SAIDA"), saida);
        viagens->defineVeiculo(veiculo);
        try {
            dados.grava();
        } catch (const AbortoSilencioso&) {
            // Cancelling the refused insert brings the dataset back to browsing, so the next call
            // can insert again.
            dados.cancela();
            return 0;
        }
        return dados.valor(QStringLiteral("COD_VIAGEM")).toInt();
    }

    std::optional<CadastroViagens> viagens;
};

// Trips are numbered per company; a vehicle on the road cannot leave again until the day it
// returns; its next trip starts at the odometer its latest trip ended with.
TEST_F(CadastroViagensTest, NumeracaoVeiculoNaEstradaEKmInicial)
{
    // A trip of company 2 numbered 5 does not stop the first trip of company 1 from being numbered
    // 1.
    home.executa(QStringLiteral(
        "INSERT INTO VIAGEM (COD_VIAGEM, COD_EMP, COD_VEICULO, DATA_SAIDA) VALUES (5, 2, 9, '2026-01-01')"));
    const QDate hoje = QDate::currentDate();
    ASSERT_EQ(novaViagem(7, hoje.addDays(-3)), 1);
    EXPECT_EQ(viagens->viagens().valor(QStringLiteral("PLACA")).toString(), QString());
    EXPECT_EQ(viagens->viagens().valor(QStringLiteral("DATA_ABERTURA")).toDate(), hoje);

    // Vehicle 7 left three days ago with no return date, so a new departure is refused with
    // exactly one message.
    EXPECT_EQ(novaViagem(7, hoje), 0);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(operador.mensagens[0].detalhe, QStringLiteral("Veículo em viagem"));
    EXPECT_EQ(novaViagem(8, hoje), 2);

    // A return date of tomorrow still blocks a departure today. A return today allows it, and trip
    // 3 then starts at the KM_FINAL of 125400 recorded on trip 1.
    home.executa(
        QStringLiteral("UPDATE VIAGEM SET DATA_RETORNO = :r, KM_FINAL = 125400 WHERE COD_EMP = 1 AND COD_VIAGEM = 1"),
        {{QStringLiteral("r"), hoje.addDays(1)}});
    EXPECT_EQ(novaViagem(7, hoje), 0);
    home.executa(QStringLiteral("UPDATE VIAGEM SET DATA_RETORNO = :r WHERE COD_EMP = 1 AND COD_VIAGEM = 1"),
                 {{QStringLiteral("r"), hoje}});
    ASSERT_EQ(novaViagem(7, hoje), 3);
    EXPECT_EQ(viagens->viagens().valor(QStringLiteral("KM_INICIAL")).toInt(), 125400);
    // Refused trips left no rows: company 1 has exactly the three accepted trips.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM VIAGEM WHERE COD_EMP = 1")).toInt(), 3);

    // Changing a stored trip to a vehicle on the road is refused too; keeping its vehicle is not.
    db::DataSet& dados = viagens->viagens();
    ASSERT_TRUE(dados.localiza(QStringLiteral("COD_VIAGEM"), 2));
    dados.edita();
    // Trip 3 now has vehicle 7 on the road, so moving trip 2 to it is refused. Keeping vehicle 8
    // saves, so a trip is not counted against itself.
    dados.defineValor(QStringLiteral("COD_VEICULO"), 7);
    EXPECT_THROW(dados.grava(), AbortoSilencioso);
    dados.defineValor(QStringLiteral("COD_VEICULO"), 8);
    dados.defineValor(QStringLiteral("OBS"), QStringLiteral("SEM TROCA"));
    EXPECT_NO_THROW(dados.grava());
}

// Level-3 accounts only (one message for a level-2 one); a fuel entry needs its quantity and
// is marked as fuel; entries are numbered within their trip and stored with the server's clock.
TEST_F(CadastroViagensTest, LancamentosContaCombustivelEOrdem)
{
    // "1.01" is a level-2 account and is refused with one message. The empty string and an
    // unregistered account return nothing, and a valid account comes back with its dots removed:
    // "1.01.001" gives "101001".
    EXPECT_FALSE(viagens->confereConta(QStringLiteral("1.01")).has_value());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Permitido somente lançamento de 3º nível!")});
    EXPECT_FALSE(viagens->confereConta(QStringLiteral("")).has_value());
    EXPECT_FALSE(viagens->confereConta(QStringLiteral("2.01.001")).has_value());
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Centro de custo não cadastrado"));
    ASSERT_EQ(viagens->confereConta(QStringLiteral("1.01.001")).value_or(QString()), QStringLiteral("101001"));

    Lancamento sem = viagens->novoLancamento(1);
    EXPECT_FALSE(viagens->salvaLancamento(1, sem));
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Favor informar um Centro de Custo!"));

    Lancamento diesel = viagens->novoLancamento(1);
    EXPECT_EQ(diesel.ordem, 1);
    EXPECT_EQ(diesel.dc, QStringLiteral("D"));
    diesel.conta = QStringLiteral("101001");
    diesel.valor = 360;
    // The fuel cost center refuses an entry without a quantity; with 50 it saves and receives a
    // positive code.
    EXPECT_FALSE(viagens->salvaLancamento(1, diesel));
    EXPECT_TRUE(operador.mensagens.last().mensagem.startsWith(QStringLiteral("Centro de Custo Combustível!")));
    diesel.quantidade = 50;
    ASSERT_TRUE(viagens->salvaLancamento(1, diesel));
    EXPECT_GT(diesel.codigo, 0);

    Lancamento pedagio = viagens->novoLancamento(1);
    EXPECT_EQ(pedagio.ordem, 2);
    // Order numbers count within each trip: trip 1 is already on 2, while trip 2 starts at 1.
    EXPECT_EQ(viagens->novoLancamento(2).ordem, 1);
    pedagio.conta = QStringLiteral("101002");
    // An empty especie is stored as DINHEIRO, as the query below shows.
    pedagio.especie.clear();
    ASSERT_TRUE(viagens->salvaLancamento(1, pedagio));
    pedagio.valor = 42.5;
    // The second save of the same entry updates it, since it now has a code: two rows remain, and
    // the toll holds 42.50.
    ASSERT_TRUE(viagens->salvaLancamento(1, pedagio));

    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT LIST(CONTA || ':' || COMBUSTIVEL || ':' || ESPECIE || ':' || "
                                  "CAST(VALOR AS NUMERIC(9,2)), ' ') FROM (SELECT * FROM ITENS_VIAGEM ORDER BY ORDEM)"))
            .toString(),
        QStringLiteral("101001:S:DINHEIRO:360.00 101002:N:DINHEIRO:42.50"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM ITENS_VIAGEM WHERE DATA_MOVIMENTO = CURRENT_DATE "
                                        "AND HORA_MOVIMENTO IS NOT NULL"))
                  .toInt(),
              2);

    // The first confirmation is answered no, so nothing is deleted; the second is answered yes.
    operador.respostas = {false, true};
    EXPECT_FALSE(viagens->excluiLancamento(pedagio.codigo));
    EXPECT_TRUE(viagens->excluiLancamento(pedagio.codigo));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM ITENS_VIAGEM")).toInt(), 1);
}

// The plate fragment reaches the database only as a parameter: a quote is just a character.
TEST_F(CadastroViagensTest, PlacaComAspasEPorFragmento)
{
    // "1D" matches only ABC1D23, because ABC1D99 belongs to company 2. The search is
    // case-sensitive: "k8" finds nothing, while "K88" finds vehicle 8.
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("1D")), 7);
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("k8")), 0);
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("K88")), 8);
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("D99")), 0);
    // The quoted text is matched literally and finds no plate, and no message is shown.
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("X' OR '1'='1")), 0);
    EXPECT_EQ(viagens->veiculoPorPlaca(QStringLiteral("'")), 0);
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST(MediasViagemTest, MediaEConsumo)
{
    const struct {
        double km, litros, valor, media, consumo;
    } casos[] = {{300, 60, 360, 5, 1.2}, {300, 0, 0, 0, 0}, {0, 10, 50, 0, 0}, {-20, 10, 50, -2, 0}};
    for (const auto& c : casos) {
        const auto medias = calculaMedias(c.km, c.litros, c.valor);
        EXPECT_DOUBLE_EQ(medias.mediaKm, c.media) << c.km << " " << c.litros;
        EXPECT_DOUBLE_EQ(medias.consumoKm, c.consumo) << c.km << " " << c.litros;
    }
    const QDate hoje(2026, 12, 14);
    // A return on today's date, or no valid return date, counts as still travelling; only a return
    // date before today gives FINALIZADO.
    EXPECT_EQ(statusViagem(hoje, hoje), QStringLiteral("EM VIAGEM"));
    EXPECT_EQ(statusViagem(QDate(), hoje), QStringLiteral("EM VIAGEM"));
    EXPECT_EQ(statusViagem(hoje.addDays(-1), hoje), QStringLiteral("FINALIZADO"));
}

}  // namespace
