#pragma once

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
}

namespace tarvo::backup {

// The backup folder: the setting LOCAL_BACKUP (trimmed), else the home's "Backup" folder.
QString PastaBackup(const TDM& dm);
void GravaPastaBackup(const TDM& dm, const QString& pasta);

// "ddmmyyyy_hhnn", the date and time in the names of a backup's files.
QString CarimboBackup(const QDateTime& momento);

// "BackupTARVO_" + stamp + ".qvz" in `pasta`.
QString ArquivoBackup(const QString& pasta, const QString& carimbo);

// Name of the row counts a backup records beside the database backup in its archive.
inline const QString kArquivoContagens = QStringLiteral("BackupTARVO.ini");

}  // namespace tarvo::backup
