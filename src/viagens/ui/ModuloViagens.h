#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The trip register ("acaoViagem").
void registraModuloViagens(RegistroModulos& registro);

}  // namespace tarvo::ui
