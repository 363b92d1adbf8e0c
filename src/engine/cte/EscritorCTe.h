#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/cte/TCTe.h"
#include "engine/xml/GeradorXml.h"

#include <QStringList>

namespace tarvo::cte {

inline const QString kNamespaceCTe = QStringLiteral("http://www.portalfiscal.inf.br/cte");

struct OpcoesEscritaCTe {
    xml::OpcoesGerador Gerador;
    TFiscTagAssinatura GerarTagAssinatura = TFiscTagAssinatura::taSomenteSeAssinada;
    TTimeZoneConf Fuso;
    TRespTecConf RespTec;  // with a CSRT, infRespTec carries idCSRT and the hash
};

// Offset written after date-times: the workstation's, by UF, or the configured text.
QString OffsetFuso(const TTimeZoneConf& fuso, const QString& uf, const QDateTime& quando);

// Base64 of the SHA-1 of the CSRT followed by the access key.
QString HashCSRT(const QString& csrt, const QString& chave);

// Name of the document element of a model ("CTe", "CTeOS", "GTVe", "CTeSimp").
QString ElementoDocumento(const TCTe& cte);

// Writes the XML of the document. Builds the access key first (generating the
// numeric code when cCT is 0 or -1) and stores it in infCTe.Id, ide.cDV and ide.cCT;
// with a CSRT configured, also infRespTec.idCSRT and hashCSRT.
QString GerarXmlCTe(TCTe& cte, const OpcoesEscritaCTe& opcoes, QStringList& alertas);
// The signed XML with the model's infCTeSupl put in (or replaced) after the signed infCte, as
// GerarXmlCTe would write it; empty when the text cannot take it that way (indented output, no
// infCte) and the whole document must be generated again.
QString ComInfCTeSupl(const QString& assinado, const TCTe& cte, const OpcoesEscritaCTe& opcoes);

}  // namespace tarvo::cte
