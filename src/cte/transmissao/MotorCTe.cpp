/*
 * Binds the data module's CT-e components and their parameter load, AplicaParametros(false), into
 * a MotorCTe.
 */
#include "cte/transmissao/MotorCTe.h"

#include "cte/motor/ComponentesCTe.h"

namespace tarvo::cte {

MotorCTe motorDoDM(TDM& dm)
{
    ComponentesCTe& c = ComponentesCTe::de(dm);
    return MotorCTe{c.fisc(), c.servicos(), c.dacte(), [&c] { c.AplicaParametros(false); }};
}

}  // namespace tarvo::cte
