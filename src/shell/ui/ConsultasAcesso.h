#pragma once

#include "shell/ui/DefinicaoConsulta.h"

// The look-ups of the access registers (users and groups), one definition each.
namespace tarvo::ui::consultas {

const DefinicaoConsulta& empresas();
const DefinicaoConsulta& grupos();

}  // namespace tarvo::ui::consultas
