/*
 * Times rendering a DACTE with every block filled to PDF, in memory on A4 and on A5, and through
 * the overload without a device.
 */
#include "CenarioImpressao.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

using namespace tarvo;

namespace {

struct Documento {
    Documento() { cenario.Adiciona(teste::PreencheTodosOsBlocos); }
    teste::CenarioImpressao cenario;
};

void PdfEmMemoria(benchmark::State& estado, impressao::TFiscTamanhoPapel papel)
{
    Documento d;
    // The paper is set once before timing; each iteration renders into a fresh buffer, and its
    // size is kept from being optimised away.
    d.cenario.dacte.TamanhoPapel = papel;
    for (auto _ : estado) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        d.cenario.dacte.ImprimirDACTePDF(&buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

void PdfEmArquivo(benchmark::State& estado)
{
    Documento d;
    // Uses the paper size that the scenario left in place.
    for (auto _ : estado)
        d.cenario.dacte.ImprimirDACTePDF();
}

}  // namespace

BENCHMARK_CAPTURE(PdfEmMemoria, A4, impressao::TFiscTamanhoPapel::tpA4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(PdfEmMemoria, A5, impressao::TFiscTamanhoPapel::tpA5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(PdfEmArquivo)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
