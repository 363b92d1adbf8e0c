/*
 * Opens the backup windows and ties them to the main window: the database backup opens as a tab,
 * the XML backup as a modal dialog, and the closing-mode backup runs on the exit path.
 */
#include "backup/ui/JanelasBackup.h"

#include "backup/ui/TfrmBackup.h"
#include "backup/ui/TfrmBackupXml.h"

#include "shell/principal/menu/RegistroModulos.h"

#include <QEventLoop>

namespace tarvo::ui {

void AbreBackupXml(TDM& dm, QWidget* parent)
{
    TfrmBackupXml janela(dm, parent);
    janela.exec();
}

void BackupAoSair(TDM& dm, QWidget* parent)
{
    TfrmBackup janela(dm, TfrmBackup::Encerramento, parent);
    janela.setWindowFlag(Qt::Window);
    janela.setWindowModality(Qt::ApplicationModal);
    // TfrmBackup is a QWidget without exec, so a local event loop blocks here until concluido,
    // which closeEvent emits.
    QEventLoop espera;
    QObject::connect(&janela, &TfrmBackup::concluido, &espera, &QEventLoop::quit);
    janela.show();
    espera.exec();
}

void registraModuloBackup(RegistroModulos& r)
{
    TDM& dm = r.dm();
    r.liga(QStringLiteral("itemBackupBanco"),
           [&r, &dm] { r.abreJanela<TfrmBackup>([&dm] { return new TfrmBackup(dm, TfrmBackup::Interativo); }); });
    r.liga(QStringLiteral("itemBackupXml"), [&r, &dm] { AbreBackupXml(dm, r.janela()); });
    r.defineBackupAoSair([&r, &dm] {
        BackupAoSair(dm, r.janela());
        // Always reports true, whatever the backup's outcome.
        return true;
    });
}

}  // namespace tarvo::ui
