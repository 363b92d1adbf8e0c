#pragma once

#include "engine/cte/FiscCTe.h"

// Documents filled as the issuing screens fill them, for tests and benchmarks.
namespace tarvo::teste {

// A road CT-e with sender, recipient, NF-e and NF documents, ICMS 00, IBS/CBS.
void PreencheCTeRodoviario(cte::TCTe& c, const QString& cnpjEmitente = QStringLiteral("11222333000181"));
// A CT-e OS of passenger transport by road with route and charter.
void PreencheCTeOS(cte::TCTe& c);

// Points the component at a certificate of the test PKI (e.g. "empresa.pfx") and
// at the official schemas.
void ConfiguraComponente(cte::TFiscCTe& fisc, const QString& certificado = QStringLiteral("empresa.pfx"));

}  // namespace tarvo::teste
