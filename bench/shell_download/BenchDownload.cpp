/*
 * Measures two jobs of the shell with Google Benchmark: downloading a 32 MiB file from the test
 * download server, checked against the test CA's ca.pem, and unpacking a ZIP of 200 entries. Each
 * benchmark builds its input once, outside the timed loop, and then repeats only the operation. A
 * failed run calls SkipWithError and ends that benchmark. Bytes per iteration are set afterwards
 * so the report shows throughput.
 */
#include "PacoteTeste.h"
#include "shell/principal/DownloadArquivo.h"
#include "shell/principal/ExtracaoPacote.h"
#include "support/Ambiente.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

using namespace tarvo;

namespace {

constexpr qsizetype kTamanho = 32 * 1024 * 1024;

// One 32 MiB file per iteration, written to disk as it arrives.
void Download32MiB(benchmark::State& estado)
{
    // The served file is written once, before the loop, so the iterations time only the download
    // and not the creation of the 32 MiB source.
    teste::ServidorDownload servidor;
    QFile arquivo(QDir(servidor.pasta()).filePath(QStringLiteral("Pacote.zip")));
    if (!arquivo.open(QIODevice::WriteOnly)) {
        estado.SkipWithError("não foi possível criar o arquivo servido");
        return;
    }
    arquivo.write(QByteArray(kTamanho, 'x'));
    arquivo.close();
    QTemporaryDir destino;
    const PedidoDownload pedido{servidor.url(QStringLiteral("Pacote.zip")),
                                destino.filePath(QStringLiteral("Pacote.zip")),
                                QDir(teste::pastaPki()).filePath(QStringLiteral("ca.pem"))};
    for (auto _ : estado) {
        AndamentoDownload andamento;
        // Any outcome other than Concluido skips the benchmark; the message points to the pki_gera
        // test, which produces the certificates the request needs.
        if (BaixaArquivo(pedido, andamento).fim != ResultadoDownload::Concluido) {
            estado.SkipWithError("o download falhou (rode ctest -R pki_gera antes)");
            return;
        }
    }
    // For throughput: with 5 iterations, 5 × 32 MiB = 160 MiB is counted per repetition.
    estado.SetBytesProcessed(estado.iterations() * kTamanho);
}

// A package of 200 entries of 64 KiB in 20 folders.
void Extracao200Arquivos(benchmark::State& estado)
{
    QTemporaryDir pasta;
    QList<QPair<QString, QByteArray>> entradas;
    for (int i = 0; i < 200; ++i)
        entradas.append({QStringLiteral("Pacote/p%1/a%2.bin").arg(i % 20).arg(i), QByteArray(64 * 1024, char(i))});
    const QString zip = pasta.filePath(QStringLiteral("Pacote.zip"));
    teste::CriaZip(zip, entradas);
    for (auto _ : estado) {
        // Each iteration gets a new, empty destination folder. An empty return from ExtraiPacote
        // means the extraction succeeded.
        QTemporaryDir destino;
        if (!ExtraiPacote(zip, destino.path()).isEmpty()) {
            estado.SkipWithError("a extração falhou");
            return;
        }
    }
    // 200 × 64 KiB = 12.5 MiB per iteration, the uncompressed size that is written.
    estado.SetBytesProcessed(estado.iterations() * 200 * 64 * 1024);
}

}  // namespace

// Real time is used because the work is network and disk I/O, not CPU. Only the aggregates of the
// 3 repetitions are reported.
BENCHMARK(Download32MiB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(Extracao200Arquivos)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
