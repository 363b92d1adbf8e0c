#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The commands of the main window whose modules this version does not have yet: each says so
// plainly. An entry leaves this list when its module arrives.
void registraModulosPendentes(RegistroModulos& registro);

}  // namespace tarvo::ui
