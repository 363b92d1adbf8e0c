#pragma once

#include "Pki.h"
#include "engine/mdfe/FiscMDFe.h"

#include <QString>

// Manifests filled as the issuing screens fill them, for tests and benchmarks.
namespace tarvo::teste {

// A valid access key of a document (model 55, 57 or 58) of the issuer, with that number.
QString ChaveDocumento(int modelo, int numero, const QString& cnpj = QStringLiteral("11222333000181"));

// A road manifest of a carrier in SP: one loading and one unloading municipality with one
// CT-e, traction vehicle with a driver, insurance, predominant product, totals.
void PreencheMDFeRodoviario(mdfe::TMDFe& m, const QString& cnpjEmitente = QStringLiteral("11222333000181"));

// Points the component at a certificate of the test PKI and at the official MDF-e schemas.
void ConfiguraComponenteMDFe(mdfe::TFiscMDFe& fisc, const QString& certificado = QStringLiteral("empresa.pfx"));

// `xmlsec1 --verify` of a signed MDF-e document or event against the test CA.
ResultadoProcesso VerificaMDFeComXmlsec(const QString& xmlAssinado, const QString& elemento);

}  // namespace tarvo::teste
