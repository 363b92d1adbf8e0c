#pragma once

namespace tarvo::ui {

class RegistroModulos;

// Employees, clients, vehicles and CFOP in the main window.
void registraModuloCadastros(RegistroModulos& registro);

}  // namespace tarvo::ui
