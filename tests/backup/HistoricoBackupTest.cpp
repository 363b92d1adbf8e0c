/*
 * Tests that turn gbak service output into operator-facing stage captions and per-table row
 * totals. HistoricoBackup takes one raw line at a time through linhaDoServico. It appends stage
 * captions to linhas(), advances progresso() up to kMaximoProgresso and calls aoMudar after each
 * line, and limpa() resets both. ContagensBackup reads the same kind of lines through linha() and
 * keeps one count per table.
 */
#include "backup/ContagensBackup.h"
#include "backup/HistoricoBackup.h"

#include <gtest/gtest.h>

using tarvo::backup::HistoricoBackup;

namespace {

// Lines as Firebird 3 writes them; most stages once, "Domínios..." and "Índices..." every time.
TEST(HistoricoBackupTest, LinhasDoServicoViramEstagios)
{
    HistoricoBackup historico;
    int avisos = 0;
    // aoMudar is counted so the test can check that it fires for every line fed in, including
    // lines that add no caption.
    historico.aoMudar = [&] { ++avisos; };
    const QStringList linhas = {
        QStringLiteral("gbak:readied database /x/BANCO.GDB for backup"),
        QStringLiteral("gbak:starting transaction"),
        QStringLiteral("gbak:writing domains"),
        QStringLiteral("gbak:   writing domain RDB$1"),
        QStringLiteral("gbak:writing shadow files"),
        QStringLiteral("gbak:writing tables"),
        QStringLiteral("gbak:writing table CTE"),
        QStringLiteral("GBAK:WRITING TABLES"),
        QStringLiteral("gbak:writing collations"),
        QStringLiteral("gbak:restoring data for table CTE"),
        QStringLiteral("gbak:writing trigger messages"),
        QStringLiteral("gbak:creating indexes"),
        QStringLiteral("gbak:creating indexes"),
    };
    for (const QString& linha : linhas)
        historico.linhaDoServico(linha);
    // The thirteen input lines give nine captions. The readied, transaction, single-table and
    // upper-case repeated "writing tables" lines add none, while the domain detail line repeats
    // "Domínios...".
    EXPECT_EQ(historico.linhas(),
              (QStringList{
                  QStringLiteral("Domínios..."), QStringLiteral("Domínios..."), QStringLiteral("Arquivos Ocultos..."),
                  QStringLiteral("Tabelas..."), QStringLiteral("Collations..."), QStringLiteral("Registros..."),
                  QStringLiteral("Mensagens..."), QStringLiteral("Índices..."), QStringLiteral("Índices...")}));
    // Progress ends at 8 while nine captions are listed, so it does not advance one step per
    // caption.
    EXPECT_EQ(historico.progresso(), 8);
    EXPECT_EQ(avisos, linhas.size());
}

TEST(HistoricoBackupTest, LinhaDeVariosEstagiosOsAplicaNaOrdemDaTabelaEOProgressoParaNoMaximo)
{
    HistoricoBackup historico;
    // One service line can match two stages: both captions are added in table order and progress
    // moves two steps.
    historico.linhaDoServico(QStringLiteral("gbak:restoring table constraints"));
    EXPECT_EQ(historico.linhas(), (QStringList{QStringLiteral("Tabelas..."), QStringLiteral("Chaves...")}));
    EXPECT_EQ(historico.progresso(), 2);

    // These thirty lines have no "gbak:" prefix; they push progress past the room left, and it
    // stops at kMaximoProgresso instead of growing.
    for (int i = 0; i < 30; ++i)
        historico.linhaDoServico(QStringLiteral("creating indexes"));
    EXPECT_EQ(historico.progresso(), HistoricoBackup::kMaximoProgresso);
    historico.limpa();
    EXPECT_TRUE(historico.linhas().isEmpty());
    EXPECT_EQ(historico.progresso(), 0);
}

}  // namespace

namespace {

// gbak reports every 10,000 rows and then the total.
TEST(ContagensBackupTest, TotalDeCadaTabelaDasLinhasDoBackup)
{
    tarvo::backup::ContagensBackup contagens;
    for (const char* linha :
         {"gbak:writing stored procedures", "gbak:    writing data for table CTE", "gbak:10000 records written",
          "gbak:20000 records written", "gbak:20005 records written", "gbak:    writing data for table VAZIA",
          "gbak:    writing data for table CLIENTE", "gbak:3 records written", "gbak:writing triggers"})
        contagens.linha(QString::fromLatin1(linha));
    const QMap<QString, qint64> esperado{{"CTE", 20005}, {"VAZIA", 0}, {"CLIENTE", 3}};
    // The CTE total is the last "records written" value (20005), not a sum of the cumulative
    // reports. VAZIA gets 0 because no count follows it, and the procedure and trigger lines
    // create no entry.
    EXPECT_EQ(contagens.contagens(), esperado);
}

}  // namespace
