/*
 * Opens the main data module on the fixture's home, throwing when it does not open, then sets user
 * 1 on company 1 in the context.
 */
#include "comum/BaseBench.h"

#include "shell/Contexto.h"

#include <stdexcept>

namespace tarvo::bench {

void BaseBench::abre()
{
    dm = std::make_unique<TDM>(home.pasta(), operador);
    if (!dm->Cria())
        throw std::runtime_error("banco do benchmark não abriu");
    contexto().vCodEmpresa = 1;
    contexto().vCodUsuario = 1;
}

}  // namespace tarvo::bench
