/*
 * Stores a new original XML text, prefixing a UTF-8 declaration when it lacks one, dropping the
 * validated mark, and keeping it as the signed text when it holds a signature element.
 */
#include "engine/docfiscal/TextosDocumento.h"

namespace tarvo::docfiscal {

void TextosDocumento::setXMLOriginal(const QString& xml)
{
    static const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xmlOriginal_ = xml.trimmed().startsWith(QStringLiteral("<?xml")) ? xml : declaracao + xml;
    validadoAssinado_ = false;
    if (xmlOriginal_.contains(QStringLiteral("<signature"), Qt::CaseInsensitive))
        xmlAssinado_ = xmlOriginal_;
    else
        xmlAssinado_.clear();
}

}  // namespace tarvo::docfiscal
