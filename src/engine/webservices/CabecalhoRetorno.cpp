/*
 * Fills the shared reply header from one XML node. tpAmb becomes production only when its text is
 * "1", and a number that does not parse becomes 0.
 */
#include "engine/webservices/CabecalhoRetorno.h"

#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::webservices {

void CabecalhoRetorno::LeCabecalho(_xmlNode* no)
{
    versao = xml::Atributo(no, "versao");
    tpAmb = AmbienteFilho(no);
    verAplic = TextoFilho(no, "verAplic");
    cStat = InteiroFilho(no, "cStat");
    xMotivo = TextoFilho(no, "xMotivo");
    cUF = InteiroFilho(no, "cUF");
    dhRecbto = DataHoraFilho(no, "dhRecbto");
}

}  // namespace tarvo::webservices
