#pragma once

#include "backup/ContagensBackup.h"

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
}

namespace tarvo::backup {

class HistoricoBackup;

// "Fazer Backup": the database's backup through the server's backup service, streamed to this
// workstation, packed with the row counts it wrote and the home's XML folders into
// "BackupTARVO_" + stamp + ".qvz" in the backup folder. Only the files it made itself are
// removed after packing; the live database file is never copied (the service's backup is the
// consistent copy).
class BackupBanco {
public:
    BackupBanco(TDM& dm, HistoricoBackup& historico);

    // The archive's full path; empty when the backup was not made (the reason was shown).
    QString FazerBackup(const QString& pasta, const QDateTime& momento = QDateTime::currentDateTime());

private:
    QString executa(const QString& pasta, const QDateTime& momento);
    void linhaDoServico(const QString& linha);

    TDM& m_dm;
    HistoricoBackup& m_historico;
    ContagensBackup m_contagens;
};

}  // namespace tarvo::backup
