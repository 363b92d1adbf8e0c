#include "backup/ui/JanelasBackup.h"

#include "backup/ui/TfrmBackup.h"
#include "backup/ui/TfrmBackupXml.h"

#include <QEventLoop>

namespace tarvo::ui {

QWidget* AbreBackupBanco(TDM& dm, QWidget* parent)
{
    auto* janela = new TfrmBackup(dm, TfrmBackup::Interativo, parent);
    janela->setWindowFlag(Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    return janela;
}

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
    QEventLoop espera;
    QObject::connect(&janela, &TfrmBackup::concluido, &espera, &QEventLoop::quit);
    janela.show();
    espera.exec();
}

}  // namespace tarvo::ui
