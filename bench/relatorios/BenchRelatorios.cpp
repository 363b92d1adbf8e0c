/*
 * Times the monthly CT-e status report of company 1 written to PDF, against reading its lines and
 * totals alone. The fixture names the company, writes 5,000 clients and 100,000 CT-es with one
 * FRETE service row each, installs the report models in the home's Report folder and then calls
 * abre(). Each iteration builds a new report object for March 2026.
 */
#include "comum/BaseBench.h"
#include "relatorios/ModeloRelatorio.h"
#include "relatorios/StatusPeriodo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

using namespace tarvo;

namespace {

constexpr int quantidadeCtes = 100000;
constexpr int quantidadeClientes = 5000;

// March 2026 of company 1: 100,000 CT-e over 5,000 senders and recipients, each with one price
// component (one in 50 cancelled, one in 40 never sent).
struct Base : bench::BaseBench {
    Base()
    {
        home.executa(
            QStringLiteral("UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTES EXEMPLO LTDA', CNPJ_EMP = '11222333000181' "
                           "WHERE COD_EMP = 1"));
        home.executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CIDRES_CLI, ESTRES_CLI) "
                                    "VALUES (:I + 1000, 'CLIENTE ' || :I, 'CAMPINAS', 'SP'); I = I + 1; END END")
                         .arg(quantidadeClientes));
        // The sender is 1001 + MOD(I, 5000) and the recipient 1001 + MOD(7I, 5000), with emission
        // spread over March by MOD(I, 44640) minutes. Every 40th row has no key and no transmitted
        // flag, and every 50th is cancelled, so the multiples of 200 (500 rows) are both. The
        // service value is 100 + MOD(I, 900), so I = 950 gives 150.
        home.executa(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, COD_REMETENTE, COD_DESTINATARIO, "
                "CARGA_PRODUTO_PRED, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_CANCELADO, PROTOCOLO) "
                "VALUES (:I, 1, 57, 1, :I, DATEADD(MOD(:I, 44640) MINUTE TO TIMESTAMP '2026-03-01 00:00:00'), "
                "1001 + MOD(:I, %2), 1001 + MOD(:I * 7, %2), 'SOJA EM GRAOS', "
                "IIF(MOD(:I, 40) = 0, NULL, '3526031122233300018157001' || LPAD(:I, 9, '0') || '1000000000'), "
                "IIF(MOD(:I, 40) = 0, NULL, 'S'), IIF(MOD(:I, 50) = 0, 'S', NULL), '135' || :I); "
                "INSERT INTO CTE_SERVICOS (COD_CTE, COD_EMP, ORDEM, DESCRICAO, VALOR) "
                "VALUES (:I, 1, 1, 'FRETE', 100 + MOD(:I, 900)); I = I + 1; END END")
                .arg(quantidadeCtes)
                .arg(quantidadeClientes));
        // Installed before abre(), after the rows are written.
        relatorios::InstalaModelos(QDir(home.pasta()).filePath(QStringLiteral("Report")));
        abre();
    }
};

void StatusCteDoMesEmPdf(benchmark::State& estado)
{
    Base& b = bench::fixture<Base>();
    const QString arquivo = b.home.arquivo(QStringLiteral("status.pdf"));
    for (auto _ : estado) {
        if (!relatorios::RelatorioStatusPeriodo(*b.dm, b.operador, 1)
                 .Executa(relatorios::TipoStatus::Cte, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
                          relatorios::Destino::PDF, arquivo))
            estado.SkipWithError("relatório não gerado");
    }
    // Size of the PDF the last run wrote; 0 when no file exists.
    estado.counters["bytes"] = double(QFile(arquivo).size());
}

// The lines and totals alone, read from the database: the part of the above that is not drawing.
void DadosDoMes(benchmark::State& estado)
{
    Base& b = bench::fixture<Base>();
    for (auto _ : estado) {
        const relatorios::DadosRelatorio dados =
            relatorios::RelatorioStatusPeriodo(*b.dm, b.operador, 1)
                .Dados(relatorios::TipoStatus::Cte, {QDate(2026, 3, 1), QDate(2026, 3, 31)});
        // Only the table count is kept, so the read cannot be dropped.
        benchmark::DoNotOptimize(dados.tabelas.size());
    }
}

}  // namespace

BENCHMARK(StatusCteDoMesEmPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(DadosDoMes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
