#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The CT-e window with its transmission actions in the main window, enabled by the company's
// CT-e numbering, and the load of the company's parameters into the CT-e components.
void registraModuloCte(RegistroModulos& registro);

}  // namespace tarvo::ui
