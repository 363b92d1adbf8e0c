/*
 * Wraps the engine's consult: an EFiscException that came with a reply status is swallowed and
 * that status returned; only a failure without a reply propagates.
 */
#include "cte/transmissao/ConsultaSefazCte.h"

#include "engine/webservices/ServicosCTe.h"

namespace tarvo::cte {

int consultaChave(webservices::TFiscCTeServicos& servicos, const QString& chave)
{
    try {
        servicos.Consultar(chave.trimmed());
    } catch (const EFiscException&) {
        if (servicos.WebServices.Consulta.cStat == 0)
            throw;
    }
    return servicos.WebServices.Consulta.cStat;
}

}  // namespace tarvo::cte
