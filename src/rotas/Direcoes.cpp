/*
 * Total route distance: the sum of the leg lengths, 0 with no legs.
 */
#include "rotas/Direcoes.h"

namespace tarvo::rotas {

double ResultadoDirecoes::distanciaMetros() const
{
    double total = 0;
    for (const auto& trecho : trechos)
        total += trecho.distanciaMetros;
    return total;
}

}  // namespace tarvo::rotas
