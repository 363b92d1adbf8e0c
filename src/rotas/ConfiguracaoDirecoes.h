#pragma once

#include "rotas/Direcoes.h"

#include <memory>

namespace tarvo {
class TDM;
}

namespace tarvo::rotas {

// The directions service of the workstation: the road-map service named in section [Rotas]
// of cnfquiral.ini (ServicoDirecoes = its address, ChaveDirecoes = its key, or the key in
// TARVO_CHAVE_DIRECOES), else the offline estimate from the municipalities of the reference
// data folder (TARVO_REFDATA or the one the program was built with).
std::unique_ptr<ServicoDirecoes> criaServicoDirecoes(TDM& dm);

}  // namespace tarvo::rotas
