/*
 * Tests the trip report of company 1 against rows written straight into a fresh database. The
 * fixture builds one vehicle, driver, fuel product and chart of accounts, then three trips with
 * their items. Each test asks RelatorioViagem for the summary or itemised data as of a fixed day.
 * The summary test checks per-trip sums, statuses, per-status totals and the origin, destination
 * and vehicle filters. The itemised test checks category rows and the account filter, and the last
 * test runs the command-line entry point and reads both PDFs back as text.
 */
#include "RelatoriosComBanco.h"

#include "app/ComandoRelatorio.h"
#include "relatorios/RelatorioViagem.h"

#include <QRegularExpression>
#include <QTextStream>

using namespace tarvo;
using namespace tarvo::relatorios;
using namespace tarvo::teste;

namespace {

// Passed to Dados as the current day, so each trip status and the default thirty-day window stay
// the same whatever the clock says.
const QDate kHoje(2026, 5, 20);
// Every trip uses this code as its origin, and the report turns it into "São Paulo SP", as the
// summary test expects.
const int kSaoPaulo = 3550308;
const int kRio = 3304557;

// Two trips of vehicle 3 of company 1: trip 1 (300 km, 60 litres of fuel for 360,00, a toll and
// a freight received) returned yesterday; trip 2 (no fuel) returns today. Trip 3 is another
// company's.
class RelatorioViagemTest : public RelatoriosComBanco {
protected:
    void SetUp() override
    {
        RelatoriosComBanco::SetUp();
        // These are the vehicle, driver, unit and product the trips and the fuel item point to;
        // the plate and the driver's name then appear on each trip row.
        home.insere(QStringLiteral("VEICULOS"), {{QStringLiteral("COD"), 3},
                                            {QStringLiteral("COD_EMP"), 1},
                                            {QStringLiteral("PLACA"), QStringLiteral("ABC1D23")}});
        home.insere(QStringLiteral("FUNCIONARIO"),
               {{QStringLiteral("COD_FUN"), 7}, {QStringLiteral("NOME_FUN"), QStringLiteral("JOAO MOTORISTA")}});
        home.insere(QStringLiteral("UNIDADE_MEDIDA"),
               {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("DESCRICAO"), QStringLiteral("LT")}});
        home.insere(QStringLiteral("VIAGEM_PRODUTO"), {{QStringLiteral("COD_PRO"), 5},
                                                  {QStringLiteral("NOME_PRO"), QStringLiteral("DIESEL S10")},
                                                  {QStringLiteral("UNIDADE_MED"), 1}});
        // Accounts 2 and 3 head the categories, which the itemised rows show as "2 RECEITAS" and
        // "3 DESPESAS". Six-digit numbers print as "2.01.001" and the like, and only 301001 is
        // flagged as fuel.
        conta(1, QStringLiteral("2"), QStringLiteral("RECEITAS"));
        conta(2, QStringLiteral("3"), QStringLiteral("DESPESAS"));
        conta(3, QStringLiteral("201001"), QStringLiteral("FRETE RECEBIDO"));
        conta(4, QStringLiteral("301001"), QStringLiteral("COMBUSTIVEL"), QStringLiteral("S"));
        conta(5, QStringLiteral("301002"), QStringLiteral("PEDAGIO"));
        // Trip 1 left ten days ago and came back yesterday, so it is FINALIZADO; 1300 - 1000 gives
        // its 300 km.
        viagem(1, 1, kHoje.addDays(-10), kHoje.addDays(-1), 1000, 1300);
        // Trip 2 returns today, which the report still counts as EM VIAGEM; 1500 - 1300 gives its
        // 200 km.
        viagem(2, 1, kHoje.addDays(-3), kHoje, 1300, 1500);
        // This trip belongs to company 2 and has no return date. The report is built for company
        // 1, so neither the trip nor its 999 toll appears anywhere.
        viagem(3, 2, kHoje.addDays(-3), {}, 0, 0);
        // This is the only fuel item: 60 units for 360 of product 5. So trip 1 runs 300 / 60 = 5
        // km per unit and spends 360 / 300 = 1.2 per km.
        item(1, 1, QStringLiteral("301001"), QStringLiteral("D"), 60, 360, 5, QStringLiteral("S"));
        // The toll and the fuel make trip 1's 460 of expenses, and the freight on the next line,
        // booked as C, is its 2000 of revenue.
        item(1, 1, QStringLiteral("301002"), QStringLiteral("D"), 0, 100);
        item(1, 1, QStringLiteral("201001"), QStringLiteral("C"), 0, 2000);
        item(2, 1, QStringLiteral("301002"), QStringLiteral("D"), 0, 40);
        item(3, 2, QStringLiteral("301002"), QStringLiteral("D"), 0, 999);
    }

    // Writes one account; items reference `numero` in their CONTA column, while `codigo` is only
    // the row's key.
    void conta(int codigo, const QString& numero, const QString& descricao,
               const QString& combustivel = QStringLiteral("N"))
    {
        home.insere(QStringLiteral("CENTRO_CUSTO"), {{QStringLiteral("CODIGO"), codigo},
                                                {QStringLiteral("DESCRICAO"), descricao},
                                                {QStringLiteral("CONTA"), numero},
                                                {QStringLiteral("TIPO"), QStringLiteral("A")},
                                                {QStringLiteral("RECEITA_DESPESA"), QStringLiteral("D")},
                                                {QStringLiteral("DEBCRED"), 0},
                                                {QStringLiteral("COMBUSTIVEL"), combustivel}});
    }

    // An invalid `retorno` is stored as NULL, which is how trip 3 ends up with no return date.
    // Every trip uses vehicle 3, driver 7 and the same origin and destination.
    void viagem(int cod, int empresa, const QDate& saida, const QDate& retorno, int kmInicial, int kmFinal)
    {
        home.insere(QStringLiteral("VIAGEM"),
               {{QStringLiteral("COD_VIAGEM"), cod},
                {QStringLiteral("COD_EMP"), empresa},
                {QStringLiteral("COD_VEICULO"), 3},
                {QStringLiteral("COD_FUN"), 7},
                {QStringLiteral("DATA_SAIDA"), saida},
                {QStringLiteral("DATA_RETORNO"), retorno.isValid() ? QVariant(retorno) : QVariant()},
                {QStringLiteral("ORIGEM"), kSaoPaulo},
                {QStringLiteral("DESTINO"), kRio},
                {QStringLiteral("KM_INICIAL"), kmInicial},
                {QStringLiteral("KM_FINAL"), kmFinal}});
    }

    // `produto` defaults to NULL, so only items that name a product get a product name, unit and
    // quantity in the itemised rows.
    void item(int viagem, int empresa, const QString& conta, const QString& dc, double quantidade, double valor,
              const QVariant& produto = {}, const QString& combustivel = QStringLiteral("N"))
    {
        home.insere(QStringLiteral("ITENS_VIAGEM"), {{QStringLiteral("COD_VIAGEM"), viagem},
                                                {QStringLiteral("COD_EMP"), empresa},
                                                {QStringLiteral("COD_PRO"), produto},
                                                {QStringLiteral("CONTA"), conta},
                                                {QStringLiteral("DC"), dc},
                                                {QStringLiteral("QUANTIDADE"), quantidade},
                                                {QStringLiteral("VALOR"), valor},
                                                {QStringLiteral("COMBUSTIVEL"), combustivel}});
    }

    // Runs the report for company 1 with kHoje as today. The default filter covers the thirty days
    // up to kHoje, which hold trips 1 and 2.
    DadosRelatorio dados(TipoViagem tipo, FiltroViagem filtro = {kHoje.addDays(-30), kHoje})
    {
        return RelatorioViagem(*dm, operador, 1).Dados(tipo, filtro, kHoje);
    }
};

TEST_F(RelatorioViagemTest, SinteticoSomaDespesasReceitasCombustivelEConsumo)
{
    const DadosRelatorio d = dados(TipoViagem::Sintetico);
    const TabelaRelatorio viagens = d.tabelas.value(QStringLiteral("RelViagem"));
    // Rows come out in trip order, and trip 3 is absent because it belongs to company 2.
    EXPECT_EQ(coluna(viagens, QStringLiteral("COD_VIAGEM")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(coluna(viagens, QStringLiteral("STATUS")),
              (QStringList{QStringLiteral("FINALIZADO"), QStringLiteral("EM VIAGEM")}));
    // Each trip's expense total: 360 + 100 for trip 1, and the 40 toll for trip 2.
    EXPECT_EQ(coluna(viagens, QStringLiteral("VALOR_DESP")),
              (QStringList{QStringLiteral("460"), QStringLiteral("40")}));
    EXPECT_EQ(coluna(viagens, QStringLiteral("VALOR_REC")), (QStringList{QStringLiteral("2000"), QStringLiteral("0")}));
    EXPECT_EQ(coluna(viagens, QStringLiteral("VALOR_COMBUSTIVEL")),
              (QStringList{QStringLiteral("360"), QStringLiteral("0")}));
    EXPECT_EQ(coluna(viagens, QStringLiteral("TOTAL_KM")), (QStringList{QStringLiteral("300"), QStringLiteral("200")}));
    // 300 km / 60 of fuel gives 5 for trip 1. Trip 2 has no fuel and gets 0 rather than a division
    // by zero.
    EXPECT_EQ(coluna(viagens, QStringLiteral("MEDIA_CONSUMO")),
              (QStringList{QStringLiteral("5"), QStringLiteral("0")}));
    EXPECT_EQ(viagens.valor(0, QStringLiteral("VEICULO")).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(viagens.valor(0, QStringLiteral("MOTORISTA")).toString(), QStringLiteral("JOAO MOTORISTA"));
    EXPECT_EQ(viagens.valor(0, QStringLiteral("ORIGEM")).toString(), QStringLiteral("São Paulo SP"));

    // One row per status, in alphabetical order, each summing the trips that have that status.
    const TabelaRelatorio porStatus = d.tabelas.value(QStringLiteral("RelTotal"));
    EXPECT_EQ(coluna(porStatus, QStringLiteral("STATUS")),
              (QStringList{QStringLiteral("EM VIAGEM"), QStringLiteral("FINALIZADO")}));
    EXPECT_EQ(coluna(porStatus, QStringLiteral("VALOR_DESP")),
              (QStringList{QStringLiteral("40"), QStringLiteral("460")}));
    const TabelaRelatorio resumo = d.tabelas.value(QStringLiteral("RelTotalSint"));
    // All revenue minus all expenses: 2000 - (460 + 40) = 1500.
    EXPECT_DOUBLE_EQ(resumo.valor(0, QStringLiteral("REC_LIQUIDA")).toDouble(), 1500);

    // Filters: the vehicle and the municipalities.
    EXPECT_TRUE(dados(TipoViagem::Sintetico, {kHoje.addDays(-30), kHoje, kRio, 0, 0})
                    .tabelas.value(QStringLiteral("RelViagem"))
                    .linhas.isEmpty());
    // Origin São Paulo, destination Rio and vehicle 3 match both trips. So the five-day start
    // alone drops trip 1, which left ten days ago.
    EXPECT_EQ(dados(TipoViagem::Sintetico, {kHoje.addDays(-5), kHoje, kSaoPaulo, kRio, 3})
                  .tabelas.value(QStringLiteral("RelViagem"))
                  .linhas.size(),
              1);
}

TEST_F(RelatorioViagemTest, AnaliticoPorCategoriaContaEProdutoComOsIndicesDaViagem)
{
    // Itemised rows come per trip: first a summary row with no account, then one row per account
    // in account order.
    const TabelaRelatorio linhas = dados(TipoViagem::Analitico).tabelas.value(QStringLiteral("RelViagemAnalit"));
    // Trip 1: the summary row, then the accounts in order; trip 2: the summary row and the toll.
    EXPECT_EQ(coluna(linhas, QStringLiteral("CONTA")),
              (QStringList{QString(), QStringLiteral("2.01.001"), QStringLiteral("3.01.001"),
                           QStringLiteral("3.01.002"), QString(), QStringLiteral("3.01.002")}));
    EXPECT_EQ(coluna(linhas, QStringLiteral("CATEGORIA")),
              (QStringList{QStringLiteral("1 RECEITA LIQUIDA (2 - 3)"), QStringLiteral("2 RECEITAS"),
                           QStringLiteral("3 DESPESAS"), QStringLiteral("3 DESPESAS"),
                           QStringLiteral("1 RECEITA LIQUIDA (2 - 3)"), QStringLiteral("3 DESPESAS")}));
    // The summary row carries the trip's net: 2000 - 460 = 1540 for trip 1 and 0 - 40 = -40 for
    // trip 2. Account rows carry their category's sum, so both of trip 1's expense rows show 460.
    EXPECT_EQ(coluna(linhas, QStringLiteral("VALOR_CAT")),
              (QStringList{QStringLiteral("1540"), QStringLiteral("2000"), QStringLiteral("460"), QStringLiteral("460"),
                           QStringLiteral("-40"), QStringLiteral("40")}));
    // VALOR_VIAGEM is 0 on the summary rows and repeats the trip's net on each account row.
    EXPECT_EQ(coluna(linhas, QStringLiteral("VALOR_VIAGEM")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1540"), QStringLiteral("1540"), QStringLiteral("1540"),
                           QStringLiteral("0"), QStringLiteral("-40")}));
    EXPECT_EQ(coluna(linhas, QStringLiteral("MEDIA_KM")),
              (QStringList{QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"),
                           QStringLiteral("0"), QStringLiteral("0")}));
    // Fuel cost per km: 360 / 300 = 1.2 for trip 1, and 0 for trip 2, which has no fuel.
    EXPECT_DOUBLE_EQ(linhas.valor(0, QStringLiteral("CONSUMO_KM")).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(linhas.valor(4, QStringLiteral("CONSUMO_KM")).toDouble(), 0);
    EXPECT_EQ(linhas.valor(2, QStringLiteral("NOME_PRO")).toString(), QStringLiteral("DIESEL S10"));
    EXPECT_EQ(linhas.valor(2, QStringLiteral("UNID_MED")).toString(), QStringLiteral("LT"));
    EXPECT_DOUBLE_EQ(linhas.valor(2, QStringLiteral("QTDE")).toDouble(), 60);

    // The account filter narrows the lines and the category sums, not the trip's figures.
    FiltroViagem filtro{kHoje.addDays(-30), kHoje};
    // Only the toll account remains. The expense category drops to trip 1's 100 toll, but the
    // summary rows keep 1540 and -40, and the average stays 5 even though the fuel line is gone.
    filtro.conta = QStringLiteral("301002");
    const TabelaRelatorio pedagio =
        dados(TipoViagem::Analitico, filtro).tabelas.value(QStringLiteral("RelViagemAnalit"));
    EXPECT_EQ(coluna(pedagio, QStringLiteral("VALOR_CAT")), (QStringList{QStringLiteral("1540"), QStringLiteral("100"),
                                                                         QStringLiteral("-40"), QStringLiteral("40")}));
    EXPECT_DOUBLE_EQ(pedagio.valor(1, QStringLiteral("MEDIA_KM")).toDouble(), 5);
}

TEST_F(RelatorioViagemTest, PdfsDosDoisRelatorios)
{
    // Runs the report command as the command line would, writing the PDF into the home folder. A
    // non-zero exit code fails with the error text, and the pages are joined into one string for
    // searching.
    const auto gera = [&](const QString& nome) {
        const QString arquivo = home.arquivo(nome + QStringLiteral(".pdf"));
        QString saida;
        QString erros;
        QTextStream s(&saida);
        QTextStream e(&erros);
        // These dates give the same thirty days as the fixture's default filter.
        const int codigo =
            ExecutaComandoRelatorio({nome, QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
                                     QStringLiteral("2026-04-20"), QStringLiteral("--ate"),
                                     QStringLiteral("2026-05-20"), QStringLiteral("--pdf"), arquivo},
                                    *dm, s, e);
        EXPECT_EQ(codigo, 0) << erros.toStdString();
        return paginasPdf(arquivo).join(QString());
    };
    const QString analitico = gera(QStringLiteral("StatusViagemAnalit_Periodo"));
    for (const QString& esperado :
         {QStringLiteral("Relatório Analítico de Despesa da Viagem"), QStringLiteral("Cód. 1"),
          QStringLiteral("Placa Veículo ABC1D23"), QStringLiteral("Cons./KM 1,20"),
          QStringLiteral("1 RECEITA LIQUIDA (2 - 3)"), QStringLiteral("3.01.001 COMBUSTIVEL"),
          QStringLiteral("DIESEL S10"), QStringLiteral("* Média/KM = Total KM / Quantidade Combustível"),
          QStringLiteral("Página : 1/1")})
        EXPECT_TRUE(analitico.contains(esperado)) << esperado.toStdString() << analitico.toStdString();
    // Quantities print with three decimals and money with two, both with a decimal comma.
    EXPECT_TRUE(analitico.contains(QRegularExpression(QStringLiteral("DIESEL S10\\s+LT\\s+60,000\\s+360,00"))));

    const QString sintetico = gera(QStringLiteral("StatusViagemSint_Periodo"));
    // Totals across trips 1 and 2: expenses 460 + 40, revenue 2000 and fuel 360.
    EXPECT_TRUE(sintetico.contains(QRegularExpression(QStringLiteral("Total geral\\s+500,00\\s+2.000,00\\s+360,00"))))
        << sintetico.toStdString();
    // The summary line ends with the net 2000 - 500 = 1500, printed with a dot for thousands.
    EXPECT_TRUE(sintetico.contains(QRegularExpression(QStringLiteral("500,00\\s+2.000,00\\s+1.500,00"))));
}

}  // namespace
