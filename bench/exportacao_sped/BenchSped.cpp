/*
 * Times generating the fiscal SPED file of company 1 for March 2026. The fixture completes the
 * company for SPED, writes 5,000 clients and 100,000 CT-es in SQL blocks, then calls abre(). Each
 * iteration builds a new TDMSped and writes the month to efd.txt under the home.
 */
#include "comum/BaseBench.h"
#include "exportacao/sped/EmpresaSpedTeste.h"
#include "exportacao/sped/TDMSped.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace tarvo;

namespace {

constexpr int quantidadeCtes = 100000;
constexpr int quantidadeClientes = 5000;

// March 2026 of company 1: 100,000 CT-es (one in 50 cancelled, one in 10 with a reduced base)
// whose payers are 5,000 clients.
struct Base : bench::BaseBench {
    Base()
    {
        teste::completaEmpresaSped(home);
        home.executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI, DOC_CLI, CODIGO_IBGE, "
                                    "ENDRES_CLI, NUMRES_CLI, BAIRES_CLI) VALUES (:I + 1000, 'CLIENTE ' || :I, "
                                    "LPAD(:I, 12, '0') || '00', '1234567', 3550308, 'RUA ' || :I, '10', 'CENTRO'); "
                                    "I = I + 1; END END")
                         .arg(quantidadeClientes));
        // MOD(I, 44640) minutes spreads emission over the 31 days of March, and payer 1001 +
        // MOD(I, 5000) gives each client 20 CT-es. Every tenth row has CST 20 with base 80 and
        // ICMS 9.6; the rest have CST 00 with ICMS at 12% of the value, so I = 5 gives 105 and
        // 12.6. Multiples of 50 are also multiples of 10, so all 2,000 cancelled rows are among
        // the 10,000 reduced ones.
        home.executa(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, MODO, CFOP, INI_IBGE, FIM_IBGE, "
                "COM_TOMADOR, COD_TOMADOR, VALOR_PRESTACAO, CST, BC, P_ICMS, V_ICMS, ENVIO_CHAVE, "
                "ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, ENVIO_STATUS_CANCELADO, PROTOCOLO) "
                "VALUES (:I, 1, 0, 1, :I, DATEADD(MOD(:I, 44640) MINUTE TO TIMESTAMP '2026-03-01 00:00:00'), 0, "
                "6353, 3550308, 3304557, 4, 1001 + MOD(:I, %2), 100 + MOD(:I, 900), "
                "IIF(MOD(:I, 10) = 0, '20', '00'), IIF(MOD(:I, 10) = 0, 80, 100 + MOD(:I, 900)), 12, "
                "IIF(MOD(:I, 10) = 0, 9.6, (100 + MOD(:I, 900)) * 0.12), "
                "'3526031122233300018157001' || LPAD(:I, 9, '0') || '1000000000', 'S', 'S', "
                "IIF(MOD(:I, 50) = 0, 'S', NULL), '135' || :I); I = I + 1; END END")
                .arg(quantidadeCtes)
                .arg(quantidadeClientes));
        abre();
    }
};

void GeraMes(benchmark::State& estado)
{
    Base& b = bench::fixture<Base>();
    const QString arquivo = b.home.arquivo(QStringLiteral("efd.txt"));
    for (auto _ : estado) {
        const QString gravado =
            sped::TDMSped(*b.dm, b.operador, 1).GerarSpedFiscal({QDate(2026, 3, 1), QDate(2026, 3, 31)}, arquivo);
        // An empty returned path skips the benchmark.
        if (gravado.isEmpty())
            estado.SkipWithError("arquivo não gerado");
    }
    // Size of the file the last run wrote.
    estado.counters["bytes"] = double(QFile(arquivo).size());
}

}  // namespace

BENCHMARK(GeraMes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
