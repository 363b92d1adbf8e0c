/*
 * Decides whether a document gets a Signature element, writes that element through GeradorXml and
 * reads one back from a parsed tree into a TSignature. Writing and reading use the same XML-DSig
 * layout: SignedInfo with canonicalization, RSA-SHA1 and one Reference carrying the digest, then
 * the signature value and the certificate.
 */
#include "engine/xml/TagAssinatura.h"

#include "engine/xml/DocumentoXml.h"

namespace tarvo::xml {

bool IncluiTagAssinatura(TFiscTagAssinatura regra, const TSignature& s)
{
    const bool preenchida = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
    // A partly filled signature is neither filled nor empty, so both conditional rules reject it.
    const bool vazia = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
    switch (regra) {
        case TFiscTagAssinatura::taSempre:
            return true;
        case TFiscTagAssinatura::taNunca:
            return false;
        case TFiscTagAssinatura::taSomenteSeAssinada:
            return preenchida;
        case TFiscTagAssinatura::taSomenteParaNaoAssinada:
            return vazia;
    }
    // Reached only by a value outside the listed rules.
    return false;
}

void GeraTagAssinatura(GeradorXml& g, const TSignature& s, const QString& uri)
{
    const QString dsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    // Groups go through Abre and Fecha so indentation applies. The fixed leaves go through Bruto,
    // which skips Verifica, so these values raise no alerts and are escaped here instead.
    g.Abre(QStringLiteral("Signature"), QStringLiteral(" xmlns=\"") + dsig + u'"');
    g.Abre(QStringLiteral("SignedInfo"));
    g.Bruto(QStringLiteral("<CanonicalizationMethod Algorithm=\"") + c14n + QStringLiteral("\"/>"));
    g.Bruto(QStringLiteral("<SignatureMethod Algorithm=\"") + dsig + QStringLiteral("rsa-sha1\"/>"));
    g.Abre(QStringLiteral("Reference"), QStringLiteral(" URI=\"") + uri + u'"');
    g.Bruto(QStringLiteral("<Transforms><Transform Algorithm=\"") + dsig +
            QStringLiteral("enveloped-signature\"/><Transform Algorithm=\"") + c14n +
            QStringLiteral("\"/></Transforms>"));
    g.Bruto(QStringLiteral("<DigestMethod Algorithm=\"") + dsig + QStringLiteral("sha1\"/>"));
    g.Bruto(QStringLiteral("<DigestValue>") + Escapa(s.DigestValue) + QStringLiteral("</DigestValue>"));
    g.Fecha(QStringLiteral("Reference"));
    g.Fecha(QStringLiteral("SignedInfo"));
    g.Bruto(QStringLiteral("<SignatureValue>") + Escapa(s.SignatureValue) + QStringLiteral("</SignatureValue>"));
    g.Bruto(QStringLiteral("<KeyInfo><X509Data><X509Certificate>") + Escapa(s.X509Certificate) +
            QStringLiteral("</X509Certificate></X509Data></KeyInfo>"));
    g.Fecha(QStringLiteral("Signature"));
}

TSignature LeTagAssinatura(xmlNodePtr documento)
{
    TSignature s;
    // Only a Signature that is a direct child is read; without one, every field stays empty.
    xmlNodePtr assinatura = Filho(documento, "Signature");
    if (!assinatura)
        return s;
    s.URI = Atributo(Procura(assinatura, "Reference"), "URI");
    // Values are trimmed, since the element text may carry surrounding line breaks.
    s.DigestValue = Texto(Procura(assinatura, "DigestValue")).trimmed();
    s.SignatureValue = Texto(Procura(assinatura, "SignatureValue")).trimmed();
    s.X509Certificate = Texto(Procura(assinatura, "X509Certificate")).trimmed();
    return s;
}

}  // namespace tarvo::xml
