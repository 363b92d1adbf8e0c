#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The place-abbreviation register ("acaoRotas") and the route editor ("acaoSiglas").
void registraModuloRotas(RegistroModulos& registro);

}  // namespace tarvo::ui
