#pragma once

#include "shell/ui/DefinicaoConsulta.h"

// The look-ups of the registers, one definition each.
namespace tarvo::ui::consultas {

const DefinicaoConsulta& clientes();
const DefinicaoConsulta& funcionarios();
const DefinicaoConsulta& veiculos();
const DefinicaoConsulta& centrosCusto();
const DefinicaoConsulta& unidades();
const DefinicaoConsulta& produtosViagem();

}  // namespace tarvo::ui::consultas
