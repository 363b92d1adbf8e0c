#include "engine/webservices/RetornoStatusServico.h"

#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::webservices {

void RetornoStatusServico::Le(_xmlNode* raiz)
{
    versao = xml::Atributo(raiz, "versao");
    tpAmb = AmbienteFilho(raiz);
    verAplic = TextoFilho(raiz, "verAplic");
    cStat = InteiroFilho(raiz, "cStat");
    xMotivo = TextoFilho(raiz, "xMotivo");
    cUF = InteiroFilho(raiz, "cUF");
    dhRecbto = DataHoraFilho(raiz, "dhRecbto");
    TMed = InteiroFilho(raiz, "tMed");
    dhRetorno = DataHoraFilho(raiz, "dhRetorno");
    xObs = TextoFilho(raiz, "xObs");
}

}  // namespace tarvo::webservices
