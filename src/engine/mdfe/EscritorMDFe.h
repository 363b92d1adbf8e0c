#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/cte/TiposCTe.h"
#include "engine/mdfe/TMDFe.h"
#include "engine/xml/GeradorXml.h"

#include <QStringList>

namespace tarvo::mdfe {

inline const QString kNamespaceMDFe = QStringLiteral("http://www.portalfiscal.inf.br/mdfe");

struct OpcoesEscritaMDFe {
    xml::OpcoesGerador Gerador;
    TFiscTagAssinatura GerarTagAssinatura = TFiscTagAssinatura::taSomenteSeAssinada;
    TTimeZoneConf Fuso;
    TRespTecConf RespTec;  // with a CSRT, infRespTec carries idCSRT and the hash
};

// The access key of the manifest from its fields (model 58).
QString ChaveMDFe(const TMDFe& mdfe);

// Writes the XML of the manifest. Builds the access key first (a random valid cMDF when
// cMDF is 0 or not allowed: equal to nMDF or one of the refused codes) and stores it in
// infMDFe.Id, ide.cDV and ide.cMDF; inside "mdfeProc" when procMDFe.nProt is set.
QString GerarXmlMDFe(TMDFe& mdfe, const OpcoesEscritaMDFe& opcoes, QStringList& alertas);

}  // namespace tarvo::mdfe
