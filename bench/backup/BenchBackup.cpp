/*
 * Times a full database backup of a home holding 100,000 CT-es, and the restore of that backup.
 * Both share one Base, built on first use: the home populated, the main data module created, user
 * 1 on company 1 set in the context and the Backup folder made. Restauracao restores the file that
 * Backup last wrote, so Backup must run first in the same process.
 */
#include "backup/BackupBanco.h"
#include "backup/HistoricoBackup.h"
#include "backup/RestauracaoBanco.h"
#include "backup/RetratoBanco.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <memory>

using namespace tarvo;

namespace {

constexpr int quantidadeCtes = 100000;

// One home for both benchmarks: company 1 with 100,000 CT-es.
struct Base {
    Base()
    {
        teste::PopulaBanco(home.parametros(), quantidadeCtes);
        dm = std::make_unique<TDM>(home.pasta(), operador);
        dm->Cria();
        contexto().vCodEmpresa = 1;
        contexto().vCodUsuario = 1;
        QDir().mkpath(pasta());
    }
    QString pasta() const { return home.arquivo(QStringLiteral("Backup")); }

    teste::HomeTemporaria home;
    teste::InteracaoRoteirizada operador;
    std::unique_ptr<TDM> dm;
    QString ultimoBackup;
};

Base& base()
{
    static Base b;
    return b;
}

void Backup(benchmark::State& estado)
{
    Base& b = base();
    // Counts minutes from 10:00 within one call; with Iterations(1), each repetition stamps its
    // backup 10:00.
    int minuto = 0;
    for (auto _ : estado) {
        backup::HistoricoBackup historico;
        b.ultimoBackup = backup::BackupBanco(*b.dm, historico)
                             .FazerBackup(b.pasta(), QDateTime(QDate(2024, 3, 5), QTime(10, minuto++)));
        if (b.ultimoBackup.isEmpty())
            estado.SkipWithError("backup falhou");
    }
    // File size over 2^20, so a 52,428,800-byte backup reports 50 MB.
    estado.counters["MB"] = static_cast<double>(QFileInfo(b.ultimoBackup).size()) / (1 << 20);
}

void Restauracao(benchmark::State& estado)
{
    Base& b = base();
    for (auto _ : estado) {
        // Refilled before each restore: one scripted yes in the operator's answers.
        b.operador.respostas = {true};
        backup::RestauracaoBanco restauracao(*b.dm, [](const QString&) {});
        if (!restauracao.RestauraArquivo(b.ultimoBackup)) {
            // A failed restore makes the operator's last message and its detail the skip reason.
            const auto& ultima = b.operador.mensagens.last();
            estado.SkipWithError((ultima.mensagem + QLatin1Char(' ') + ultima.detalhe).toStdString().c_str());
        }
    }
}

BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(Restauracao)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
