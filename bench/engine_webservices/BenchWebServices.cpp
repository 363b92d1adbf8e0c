#include "ApoioWebServices.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tarvo;

namespace {

// The service table of the benchmarks' simulator, started once; empty (and the benchmark
// skipped) when it did not start.
QString servicosDoSimulador(benchmark::State& estado)
{
    static teste::SimuladorPrivado simulador;
    if (!simulador.pronto())
        estado.SkipWithError("simulador não iniciou (rode ctest -R pki_gera antes)");
    return simulador.servicos();
}

// One authorization per iteration: a new road CT-e assembled, signed, validated, compressed and
// sent; the reply parsed, the processed XML built and saved. The send goes through the
// application's transmission hook, which times the HTTPS exchange itself (the wait); the rest of
// the round trip is local work.
void AutorizacaoCTe(benchmark::State& estado)
{
    const QString servicos = servicosDoSimulador(estado);
    if (servicos.isEmpty())
        return;
    teste::ComponenteCTe c(servicos);
    qint64 esperaNs = 0;
    c.ws.OnTransmit = [&](const QString& url, const QString& acao, const QString& envelope, QString& retorno, bool&) {
        QElapsedTimer relogio;
        relogio.start();
        retorno =
            c.fisc.SSL.Enviar(envelope, url, true, {}, QStringLiteral("application/soap+xml; charset=utf-8"), acao);
        esperaNs += relogio.nsecsElapsed();
    };
    c.ws.WebServices.StatusServico.Executar();  // certificate and table loaded before timing
    esperaNs = 0;

    qint64 totalNs = 0;
    int autorizados = 0;
    for (auto _ : estado) {
        QElapsedTimer relogio;
        relogio.start();
        c.fisc.Conhecimentos.Clear();
        teste::NovoCTe(c.fisc);
        if (c.ws.Enviar(1, false, true) && c.fisc.Conhecimentos.Items(0).Confirmado())
            ++autorizados;
        totalNs += relogio.nsecsElapsed();
    }
    const double n = double(estado.iterations());
    estado.counters["espera_ms"] = double(esperaNs) / 1e6 / n;
    estado.counters["local_ms"] = double(totalNs - esperaNs) / 1e6 / n;
    estado.counters["autorizados"] = autorizados;
}

// The client's CPU per status query after the first (the certificate loaded, the connection
// made): the simulator runs in a process of its own, so the process's CPU time is the client's.
void CpuPorEnvio(benchmark::State& estado)
{
    const QString servicos = servicosDoSimulador(estado);
    if (servicos.isEmpty())
        return;
    teste::ComponenteCTe c(servicos);
    c.ws.WebServices.StatusServico.Executar();
    int respondidos = 0;
    for (auto _ : estado)
        respondidos += c.ws.WebServices.StatusServico.Executar() ? 1 : 0;
    estado.counters["respondidos"] = respondidos;
}

}  // namespace

BENCHMARK(CpuPorEnvio)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(50)->Repetitions(3);
BENCHMARK(AutorizacaoCTe)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
