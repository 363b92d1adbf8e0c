/*
 * Times rendering an authorized DAMDFE with every block filled to PDF, in memory and through the
 * overload without a device, for 1 and for 1,000 CT-e keys.
 */
#include "CenarioDAMDFe.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

using namespace tarvo;

namespace {

// A manifest with every block filled and `chaves` CT-e keys (one when 1).
struct Manifesto {
    explicit Manifesto(int chaves)
    {
        cenario.Adiciona([chaves](mdfe::TMDFe& m) {
            // Splits the keys in two: 1,000 gives 500 and 500, and 1,001 gives 500 and 501; a
            // single key gives 1 and 0.
            if (chaves > 1)
                teste::PreencheMuitasChaves(m, chaves / 2, chaves - chaves / 2);
            else
                teste::PreencheMuitasChaves(m, 1, 0);
        });
        // Authorized after the keys are filled, on the scenario's first manifest.
        teste::Autoriza(cenario.fisc.Manifestos[0].MDFe);
    }
    teste::CenarioDAMDFe cenario;
};

void PdfEmMemoria(benchmark::State& estado)
{
    Manifesto m(int(estado.range(0)));
    for (auto _ : estado) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        m.cenario.damdfe.ImprimirDAMDFePDF(&buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

void PdfEmArquivo(benchmark::State& estado)
{
    Manifesto m(int(estado.range(0)));
    for (auto _ : estado)
        m.cenario.damdfe.ImprimirDAMDFePDF();
}

}  // namespace

BENCHMARK(PdfEmMemoria)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PdfEmArquivo)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
