/*
 * Reads and writes the backup folder setting in cnfquiral.ini, and builds a backup's archive name
 * from a date-time stamp.
 */
#include "backup/PastasBackup.h"

#include "comum/Caminhos.h"
#include "shell/DM.h"

#include <QDir>

namespace tarvo::backup {

namespace {
const QString kIni = QStringLiteral("cnfquiral.ini");
const QString kSecao = QStringLiteral("ConfiguracaoBackup");
const QString kChave = QStringLiteral("LOCAL_BACKUP");
}  // namespace

QString PastaBackup(const TDM& dm)
{
    const QString pasta = dm.LeIni(kIni, kSecao, kChave).trimmed();
    return pasta.isEmpty() ? dm.arquivoAplicacao(QStringLiteral("Backup")) : pasta;
}

void GravaPastaBackup(const TDM& dm, const QString& pasta)
{
    dm.GravaIni(kIni, kSecao, pasta.trimmed(), kChave);
}

QString CarimboBackup(const QDateTime& momento)
{
    // Minutes are written with "mm", so a moment at 09:30 gives "..._0930", the form dataDoNome
    // parses back.
    return momento.toString(QStringLiteral("ddMMyyyy_HHmm"));
}

QString ArquivoBackup(const QString& pasta, const QString& carimbo)
{
    return combinaCaminho(pasta, QStringLiteral("BackupTARVO_") + carimbo + QStringLiteral(".qvz"));
}

}  // namespace tarvo::backup
