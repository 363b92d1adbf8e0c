#include "cte/transmissao/MotorCTe.h"

#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/DM.h"

namespace tarvo::cte {

MotorCTe motorDoDM(TDM& dm)
{
    dm.CTeServicos().setDACTE(&dm.DACQR());
    return MotorCTe{dm.CTe(), dm.CTeServicos(), dm.DACQR(), [&dm] { dm.CarregaParametros(false); }};
}

}  // namespace tarvo::cte
