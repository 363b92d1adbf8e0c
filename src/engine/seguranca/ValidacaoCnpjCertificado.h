#pragma once

#include <QString>

namespace tarvo::seguranca {

// The document's issuer against the certificate: branches of the certificate's company
// (same first eight characters) may sign; a CPF on either side is not compared.
void ValidarCNPJCertificado(const QString& cnpjDocumento, const QString& cnpjCertificado);

}  // namespace tarvo::seguranca
