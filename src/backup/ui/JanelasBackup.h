#pragma once

class QWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Backup XML": the XML back-up window, modal.
void AbreBackupXml(TDM& dm, QWidget* parent);

// The exit dialog's "Fazer Backup e Fechar": the back-up window in its closing mode, modal;
// it returns once the backup has run and the window has closed.
void BackupAoSair(TDM& dm, QWidget* parent);

class RegistroModulos;

// "Backup/Restauração Banco" as a tab of the main window, "Backup XML" and the exit dialog's
// backup.
void registraModuloBackup(RegistroModulos& registro);

}  // namespace tarvo::ui
