/*
 * Times XML generation of a road CT-e, alone and followed by schema validation. The constructor
 * fills the document, gives it a signature group, then generates and validates once, so the
 * schemas are compiled before timing.
 */
#include "DocumentosExemplo.h"
#include "support/Ambiente.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

// A typical road CT-e, signed once with a test certificate so that every
// generation carries its signature group.
class Documento {
public:
    Documento()
    {
        fisc.Configuracoes.Arquivos.PathSchemas =
            QDir(teste::pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400"));
        fisc.Configuracoes.Arquivos.SalvarApenasCTeProcessados = true;
        teste::PreencheCTeRodoviario(doc.CTe);
        // Fixed-length texts for the reference, digest, value and certificate fields, so every
        // generation writes the whole signature group.
        doc.CTe.signature = {QStringLiteral("#CTe"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA="), QString(344, u'A'),
                             QString(1600, u'A')};
        doc.GerarXML();
        doc.Validar();  // compiles the schemas
    }
    // Member order matters: fisc takes the home's path, and doc refers into fisc's list of
    // documents.
    QTemporaryDir home;
    TFiscCTe fisc{home.path()};
    Conhecimento& doc = fisc.Conhecimentos.Add();
};

void GerarXml(benchmark::State& estado)
{
    Documento d;
    for (auto _ : estado)
        benchmark::DoNotOptimize(d.doc.GerarXML());
}

void GerarEValidar(benchmark::State& estado)
{
    Documento d;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(d.doc.GerarXML());
        // Validation runs on each iteration, on the XML just generated.
        d.doc.Validar();
    }
}

}  // namespace

BENCHMARK(GerarXml)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(GerarEValidar)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
