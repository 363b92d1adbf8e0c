#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The company's mail settings and the users' register, whose test mail goes through the mail
// component, in the main window.
void registraModuloEmail(RegistroModulos& registro);

}  // namespace tarvo::ui
