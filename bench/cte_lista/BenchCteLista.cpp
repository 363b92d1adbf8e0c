/*
 * Times opening the CT-e list and filtering it by payer name over 100,000 CT-es. Each pass reads
 * the texts of the grid's first 30 rows through a model with the same columns as the emission
 * screen. The fixture fills the clients and CT-es with SQL blocks and only then calls abre().
 */
#include "comum/BaseBench.h"
#include "cte/CadastroCte.h"
#include "cte/ui/TfrmEmissao.h"
#include "shell/ui/ModeloDataSet.h"

#include <benchmark/benchmark.h>

using namespace tarvo;

namespace {

constexpr int quantidadeCtes = 100000;
constexpr int linhasDaTela = 30;

// One home for every benchmark: company 1 with 100,000 CT-es over 500 clients, each CT-e's payer
// given by code ("Outro").
struct Base : bench::BaseBench {
    Base()
    {
        home.executa(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
            "INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (:I + 1000, 'CLIENTE ' || :I); I = I + 1; END END"));
        // Payer code 1001 + MOD(I, 500) gives each of the 500 clients exactly 200 CT-es. Sender
        // and recipient step by 7 and 13 over the same codes. The 44-character key puts I, padded
        // to nine digits, in its middle.
        home.executa(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO CTE (COD, COD_EMP, MODELO, DH_EMI, VALOR_PRESTACAO, COM_TOMADOR, COD_TOMADOR, "
                "COD_REMETENTE, COD_DESTINATARIO, NUMERO, SERIE, ENVIO_STATUS_TRANSMITIDA, ENVIO_CHAVE, "
                "PROTOCOLO, OBS) VALUES (:I, 1, 0, CURRENT_TIMESTAMP, 100 + MOD(:I, 900), 4, 1001 + MOD(:I, 500), "
                "1001 + MOD(:I * 7, 500), 1001 + MOD(:I * 13, 500), :I, 1, 'S', "
                "'3526071122233300018157001' || LPAD(:I, 9, '0') || '1000000000', '135' || :I, "
                "'OBSERVACAO DO CT-E ' || :I); I = I + 1; END END")
                .arg(quantidadeCtes));
        abre();
    }
};

// The texts of the grid's first screen.
void mostraPrimeiraTela(cte::CadastroCte& cadastro)
{
    ui::ModeloDataSet modelo(cadastro.lista());
    modelo.defineColunas(ui::TfrmEmissao::colunasLista());
    // Stops at the row count when the list holds fewer than 30 rows; DoNotOptimize keeps each text
    // call from being dropped.
    for (int linha = 0; linha < linhasDaTela && linha < modelo.rowCount(); ++linha)
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
            benchmark::DoNotOptimize(modelo.texto(linha, coluna));
}

void AbreLista(benchmark::State& estado)
{
    Base& b = bench::fixture<Base>();
    int colunas = 0;
    for (auto _ : estado) {
        // A new register on each iteration, so every pass pays the full open.
        cte::CadastroCte cadastro(*b.dm);
        cadastro.abre();
        mostraPrimeiraTela(cadastro);
        // Holds the field count of the last pass, reported as the "colunas" counter.
        colunas = int(cadastro.lista().campos().size());
    }
    estado.counters["colunas"] = colunas;
}

// One client's CT-es (200 of the 100,000), and a text that every payer's name holds.
void FiltraPeloTomador(benchmark::State& estado, const QString& texto)
{
    Base& b = bench::fixture<Base>();
    // Built once; each iteration only filters again. For "CLIENTE 123", client code 1123 is the
    // payer when MOD(I, 500) = 122, which gives 200 rows.
    cte::CadastroCte cadastro(*b.dm);
    for (auto _ : estado) {
        cadastro.filtra(QStringLiteral("NOME_TOMADOR"), texto);
        mostraPrimeiraTela(cadastro);
    }
    estado.counters["linhas"] = cadastro.lista().quantidade();
}

BENCHMARK(AbreLista)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(FiltraPeloTomador, UmCliente, QStringLiteral("CLIENTE 123"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(FiltraPeloTomador, TodosOsClientes, QStringLiteral("CLIENTE"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
