#pragma once

#include "engine/cte/FiscCTe.h"

// Documents filled as the issuing screens fill them, for tests and benchmarks.
namespace tarvo::teste {

// A road CT-e with sender, recipient, NF-e and NF documents, ICMS 00, IBS/CBS.
void PreencheCTeRodoviario(cte::TCTe& c, const QString& cnpjEmitente = QStringLiteral("11222333000181"));
// A CT-e OS of passenger transport by road with route and charter.
void PreencheCTeOS(cte::TCTe& c);

// Fills the signature texts with well-formed values so the writer emits a
// Signature the schema accepts (no cryptographic meaning).
void AssinaturaProvisoria(cte::TCTe& c);

}  // namespace tarvo::teste
