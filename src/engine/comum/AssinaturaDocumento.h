#pragma once

#include <QString>

namespace tarvo {

// The enveloped XML-DSig signature of a fiscal document, as read from or written to its XML.
struct TSignature {
    QString URI, DigestValue, SignatureValue, X509Certificate;
};

// When a document's XML carries its Signature element.
enum class TFiscTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

}  // namespace tarvo
