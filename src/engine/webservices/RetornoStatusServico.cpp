/*
 * Fills a service-status reply from its root: the common header first, then the average time,
 * return time and observation.
 */
#include "engine/webservices/RetornoStatusServico.h"

#include "engine/webservices/LeituraXml.h"

namespace tarvo::webservices {

void RetornoStatusServico::Le(_xmlNode* raiz)
{
    LeCabecalho(raiz);
    TMed = InteiroFilho(raiz, "tMed");
    dhRetorno = DataHoraFilho(raiz, "dhRetorno");
    xObs = TextoFilho(raiz, "xObs");
}

}  // namespace tarvo::webservices
