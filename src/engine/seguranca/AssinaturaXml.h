#pragma once

#include "engine/seguranca/CertificadoDigital.h"
#include "engine/seguranca/TiposSeguranca.h"

#include <QString>

namespace tarvo::seguranca {

// Which element is signed and how: the document element that receives the signature
// ("CTe", "CTeOS", "MDFe", "eventoCTe", "inutCTe", ...), the signed element ("infCte",
// "infEvento", ...) referenced by its id attribute, and the algorithms.
struct ElementosAssinatura {
    QString documento;
    QString assinado;
    QString idAssinatura = {};  // Id of the Signature element, when wanted
    QString atributoId = QStringLiteral("Id");
};

// Enveloped XML-DSig over the signed element; an existing signature of the document
// element is replaced. The result has no line breaks and keeps the declaration only
// when the input had one.
QString AssinarXml(const QString& xml, const ElementosAssinatura& elementos, const CertificadoDigital& certificado,
                   TSSLDgst digest, TSSLC14NMode c14n);

// Checks the digest of the signed element and the signature value with the certificate
// the signature carries. False with the reason in `mensagem`.
bool VerificarAssinaturaXml(const QString& xml, const ElementosAssinatura& elementos, QString& mensagem);

}  // namespace tarvo::seguranca
