#pragma once

namespace tarvo::ui {

class RegistroModulos;

// Every module of the program, registered in the main window.
void registraModulos(RegistroModulos& registro);

}  // namespace tarvo::ui
