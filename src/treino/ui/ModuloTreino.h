#pragma once

namespace tarvo::ui {

class RegistroModulos;

// In a training home: the training notice across the main window and on every print.
void registraModuloTreino(RegistroModulos& registro);

}  // namespace tarvo::ui
