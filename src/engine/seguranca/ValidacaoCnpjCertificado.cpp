/*
 * Checks that a document's CNPJ may be signed with a certificate's CNPJ. Both values are cleaned
 * first, and a value that is not fourteen characters long is not compared. An invalid document
 * CNPJ throws, and so do differing roots.
 */
#include "engine/seguranca/ValidacaoCnpjCertificado.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"

namespace tarvo::seguranca {

void ValidarCNPJCertificado(const QString& cnpjDocumento, const QString& cnpjCertificado)
{
    const QString documento = documento::LimpaDocumento(cnpjDocumento);
    const QString certificado = documento::LimpaDocumento(cnpjCertificado);
    // This ends the check without an error, for example when either side holds a CPF.
    if (documento.size() != 14 || certificado.size() != 14)
        return;
    if (!documento::CnpjValido(documento))
        throw EFiscException(
            QStringLiteral("Erro CNPJ Documento: CNPJ %1 inválido").arg(documento::FormataCnpj(documento)));
    if (documento::RaizCnpj(documento) != documento::RaizCnpj(certificado))
        throw EFiscException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

}  // namespace tarvo::seguranca
