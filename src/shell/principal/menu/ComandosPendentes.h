#pragma once

#include <QString>

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

// What the main window offers but this program does not have yet; each says so plainly.
// The main window keeps these calls in one place (TfrmMenu::ligaComandos).
void JanelaNaoDisponivel(Interacao& interacao, const QString& janela);

// The back-up in its closing mode: not available yet, the program closes without one.
void BackupAoSairNaoDisponivel(Interacao& interacao);

}  // namespace tarvo::ui
