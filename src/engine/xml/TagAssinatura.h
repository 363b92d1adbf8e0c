#pragma once

#include "engine/comum/AssinaturaDocumento.h"
#include "engine/xml/GeradorXml.h"

#include <libxml/tree.h>

namespace tarvo::xml {

bool IncluiTagAssinatura(TFiscTagAssinatura regra, const TSignature& assinatura);
// Writes the Signature element referring to `uri` (e.g. "#CTe" + key).
void GeraTagAssinatura(GeradorXml& g, const TSignature& assinatura, const QString& uri);
// Reads the Signature child of a document element; empty when it has none.
TSignature LeTagAssinatura(xmlNodePtr documento);

}  // namespace tarvo::xml
