/*
 * Picks the e-mail address of the CT-e's payer by its toma3 code, reading the matching party
 * already filled into the engine document.
 */
#include "cte/transmissao/EmailTomador.h"

#include "engine/cte/TCTe.h"

namespace tarvo::cte {

QString emailDoTomador(const TCTe& cte)
{
    switch (cte.ide.toma03.toma) {
        case TpcteTomador::tmRemetente:
            return cte.rem.email;
        case TpcteTomador::tmExpedidor:
            return cte.exped.email;
        case TpcteTomador::tmRecebedor:
            return cte.receb.email;
        case TpcteTomador::tmDestinatario:
            return cte.dest.email;
        case TpcteTomador::tmOutros:
            return cte.ide.toma4.email;
    }
    // A code outside the five cases yields an empty address.
    return {};
}

}  // namespace tarvo::cte
