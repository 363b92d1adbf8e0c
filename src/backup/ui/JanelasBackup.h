#pragma once

class QWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Backup/Restauração Banco": the database back-up window in its interactive mode, not modal;
// it deletes itself when closed.
QWidget* AbreBackupBanco(TDM& dm, QWidget* parent);

// "Backup XML": the XML back-up window, modal.
void AbreBackupXml(TDM& dm, QWidget* parent);

// The exit dialog's "Fazer Backup e Fechar": the back-up window in its closing mode, modal;
// it returns once the backup has run and the window has closed.
void BackupAoSair(TDM& dm, QWidget* parent);

}  // namespace tarvo::ui
