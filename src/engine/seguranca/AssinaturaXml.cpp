/*
 * Produces and checks enveloped XML-DSig RSA signatures. AssinarXml parses the text and strips
 * line breaks from text nodes. It then drops any old Signature of the document element, builds a
 * new one, fills DigestValue from the canonical signed element and SignatureValue from the
 * canonical SignedInfo, and serializes the result. VerificarAssinaturaXml walks the same
 * structure, recomputes the digest with the algorithms the signature names, checks the RSA value,
 * and turns each EFiscException into false plus a message. One table pairs each digest setting
 * with its digest and signature URIs and is used in both directions.
 */
#include "engine/seguranca/AssinaturaXml.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/ArvoreXml.h"
#include "engine/seguranca/Criptografia.h"

namespace tarvo::seguranca {

namespace {

constexpr char kC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr char kC14NExclusiva[] = "http://www.w3.org/2001/10/xml-exc-c14n#";
constexpr char kEnvelopada[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// One row per supported digest: the setting, the DigestMethod URI and the SignatureMethod URI.
struct AlgoritmoDsig {
    TSSLDgst digest;
    const char* resumo;
    const char* assinatura;
};

constexpr AlgoritmoDsig kAlgoritmos[] = {
    {TSSLDgst::dgstSHA1, "http://www.w3.org/2000/09/xmldsig#sha1", "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
    {TSSLDgst::dgstSHA256, "http://www.w3.org/2001/04/xmlenc#sha256",
     "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"},
    {TSSLDgst::dgstSHA512, "http://www.w3.org/2001/04/xmlenc#sha512",
     "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512"},
};

// SHA-256 and SHA-512 when configured; every other setting signs with SHA-1.
const AlgoritmoDsig& AlgoritmoDaConfiguracao(TSSLDgst digest)
{
    for (const AlgoritmoDsig& algoritmo : kAlgoritmos)
        if (algoritmo.digest == digest)
            return algoritmo;
    return kAlgoritmos[0];
}

// campo selects which URI column is compared, so the same table maps both DigestMethod URIs
// (resumo) and SignatureMethod URIs (assinatura). For example, the rsa-sha256 URI with
// &AlgoritmoDsig::assinatura gives dgstSHA256. An unknown URI throws.
TSSLDgst DigestDaUri(const QString& uri, const char* AlgoritmoDsig::*campo)
{
    for (const AlgoritmoDsig& algoritmo : kAlgoritmos)
        if (uri == QLatin1String(algoritmo.*campo))
            return algoritmo.digest;
    throw EFiscException(QStringLiteral("Algoritmo não suportado: ") + uri);
}

const char* UriC14N(TSSLC14NMode modo)
{
    return modo == TSSLC14NMode::cmC14N_EXCLUSIVE ? kC14NExclusiva : kC14N;
}

TSSLC14NMode ModoDaUri(const QString& uri)
{
    // Only the two canonicalization URIs defined above are accepted; any other throws.
    if (uri == QLatin1String(kC14N))
        return TSSLC14NMode::cmC14N_1_0;
    if (uri == QLatin1String(kC14NExclusiva))
        return TSSLC14NMode::cmC14N_EXCLUSIVE;
    throw EFiscException(QStringLiteral("Algoritmo não suportado: ") + uri);
}

bool QuebraDeLinha(char c)
{
    return c == '\r' || c == '\n';
}

QByteArray Utf8SemBom(const QString& xml)
{
    // A leading byte-order mark is dropped before encoding, because the parser receives the bytes
    // as UTF-8.
    return (xml.startsWith(QChar(0xFEFF)) ? xml.mid(1) : xml).toUtf8();
}

// Line breaks are dropped from the text before signing, so that the returned text,
// which has none, is exactly what was signed.
void RemoveQuebrasDeLinha(xmlNodePtr no)
{
    // Recursion reaches every element, but only text and CDATA children change. Attribute values,
    // comments, and spaces or tabs between elements stay as they are.
    for (xmlNodePtr filho = no->children; filho; filho = filho->next) {
        if (filho->type == XML_ELEMENT_NODE) {
            RemoveQuebrasDeLinha(filho);
        } else if ((filho->type == XML_TEXT_NODE || filho->type == XML_CDATA_SECTION_NODE) && filho->content &&
                   (xmlStrchr(filho->content, '\n') || xmlStrchr(filho->content, '\r'))) {
            // The content is copied before xmlNodeSetContent replaces it.
            QByteArray texto(reinterpret_cast<const char*>(filho->content));
            texto.removeIf(QuebraDeLinha);
            xmlNodeSetContent(filho, BAD_CAST texto.constData());
        }
    }
}

xmlNodePtr NovoFilho(xmlNodePtr pai, const char* nome, const char* algoritmo = nullptr)
{
    // Each child takes its parent's namespace, so every element built under Signature lands in the
    // XML-DSig namespace declared on Signature.
    xmlNodePtr filho = xmlNewChild(pai, pai->ns, BAD_CAST nome, nullptr);
    if (algoritmo)
        xmlNewProp(filho, BAD_CAST "Algorithm", BAD_CAST algoritmo);
    return filho;
}

void DefineTexto(xmlNodePtr no, const QByteArray& texto)
{
    xmlNodeSetContent(no, BAD_CAST texto.constData());
}

xmlNodePtr ElementoDoDocumento(xmlDocPtr doc, const QString& nome)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    // An empty name means the root element itself. Otherwise it is the first element of that name
    // at or under the root.
    xmlNodePtr documento = nome.isEmpty() ? raiz : ProcuraElemento(raiz, nome);
    if (!documento)
        throw EFiscException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    return documento;
}

xmlNodePtr ExigeDsig(xmlNodePtr pai, const char* nome)
{
    xmlNodePtr no = FilhoDsig(pai, nome);
    if (!no)
        throw EFiscException(QStringLiteral("Node %1 não encontrado").arg(QLatin1String(nome)));
    return no;
}

// The canonicalization the reference's transforms ask for (inclusive when none does).
TSSLC14NMode ModoDaReferencia(xmlNodePtr referencia)
{
    TSSLC14NMode modo = TSSLC14NMode::cmC14N_1_0;
    // Inclusive is the default. Each transform other than enveloped-signature sets the mode, so
    // the last one wins, and an unknown URI throws. Siblings after the first Transform are taken
    // as they come, and only non-element nodes are skipped.
    for (xmlNodePtr transform = FilhoDsig(FilhoDsig(referencia, "Transforms"), "Transform"); transform;
         transform = transform->next) {
        if (transform->type != XML_ELEMENT_NODE)
            continue;
        const QString uri = AtributoXml(transform, QStringLiteral("Algorithm"));
        if (uri != QLatin1String(kEnvelopada))
            modo = ModoDaUri(uri);
    }
    return modo;
}

}  // namespace

QString AssinarXml(const QString& xml, const ElementosAssinatura& elementos, const CertificadoDigital& certificado,
                   TSSLDgst digest, TSSLC14NMode c14n)
{
    // Decided from the input text, ignoring surrounding whitespace and a BOM, and applied when
    // serializing.
    const bool tinhaDeclaracao = xml.trimmed().remove(QChar(0xFEFF)).startsWith(QStringLiteral("<?xml"));
    DocXmlPtr doc = InterpretaXml(Utf8SemBom(xml));
    // Line breaks are removed before anything is canonicalized, so the digest and the signature
    // cover the text without them.
    RemoveQuebrasDeLinha(reinterpret_cast<xmlNodePtr>(doc.get()));
    xmlNodePtr documento = ElementoDoDocumento(doc.get(), elementos.documento);
    xmlNodePtr assinado = ProcuraElemento(documento, elementos.assinado);
    if (!assinado)
        throw EFiscException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    // The id becomes the Reference URI "#id"; an empty or absent id stops signing.
    const QString referencia = AtributoXml(assinado, elementos.atributoId);
    if (referencia.isEmpty())
        throw EFiscException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    // Only a Signature that is a direct child of the document element and in the XML-DSig
    // namespace is removed.
    if (xmlNodePtr antiga = FilhoDsig(documento, "Signature")) {
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }

    const AlgoritmoDsig& algoritmo = AlgoritmoDaConfiguracao(digest);
    // Signature is appended as the last child of the document element and declares the XML-DSig
    // namespace as the default on itself.
    xmlNodePtr assinatura = xmlNewChild(documento, nullptr, BAD_CAST "Signature", nullptr);
    xmlSetNs(assinatura, xmlNewNs(assinatura, BAD_CAST kNamespaceDsig, nullptr));
    if (!elementos.idAssinatura.isEmpty())
        xmlNewProp(assinatura, BAD_CAST "Id", BAD_CAST elementos.idAssinatura.toUtf8().constData());
    // SignedInfo holds the canonicalization, the signature method and one Reference with the
    // enveloped and canonicalization transforms. The empty DigestValue and SignatureValue and the
    // base64 DER certificate are placed before any hashing, so the tree is complete when it is
    // canonicalized.
    xmlNodePtr signedInfo = NovoFilho(assinatura, "SignedInfo");
    NovoFilho(signedInfo, "CanonicalizationMethod", UriC14N(c14n));
    NovoFilho(signedInfo, "SignatureMethod", algoritmo.assinatura);
    xmlNodePtr reference = NovoFilho(signedInfo, "Reference");
    xmlNewProp(reference, BAD_CAST "URI", BAD_CAST(QStringLiteral("#") + referencia).toUtf8().constData());
    xmlNodePtr transforms = NovoFilho(reference, "Transforms");
    NovoFilho(transforms, "Transform", kEnvelopada);
    NovoFilho(transforms, "Transform", UriC14N(c14n));
    NovoFilho(reference, "DigestMethod", algoritmo.resumo);
    xmlNodePtr digestValue = NovoFilho(reference, "DigestValue");
    xmlNodePtr signatureValue = NovoFilho(assinatura, "SignatureValue");
    DefineTexto(NovoFilho(NovoFilho(NovoFilho(assinatura, "KeyInfo"), "X509Data"), "X509Certificate"),
                certificado.der().toBase64());

    const EVP_MD* hash = AlgoritmoHash(algoritmo.digest);
    // The digest comes first because DigestValue lies inside SignedInfo and must be filled before
    // SignedInfo is canonicalized and signed. The Signature subtree is left out of the digest.
    // That matters when assinado contains the Signature, as when documento and assinado are the
    // same element.
    DefineTexto(digestValue, Resumo(hash, Canoniza(doc.get(), assinado, c14n, assinatura)).toBase64());
    DefineTexto(signatureValue, AssinaRsa(certificado.chave(), hash, Canoniza(doc.get(), signedInfo, c14n)).toBase64());

    QByteArray resultado = SerializaXml(doc.get(), tinhaDeclaracao);
    // Any line break the serializer writes, such as the one after the declaration, is dropped
    // here.
    resultado.removeIf(QuebraDeLinha);
    return QString::fromUtf8(resultado);
}

bool VerificarAssinaturaXml(const QString& xml, const ElementosAssinatura& elementos, QString& mensagem)
{
    try {
        // Every failure below, from parsing to a mismatch, is an EFiscException caught at the end.
        DocXmlPtr doc = InterpretaXml(Utf8SemBom(xml));
        xmlNodePtr documento = ElementoDoDocumento(doc.get(), elementos.documento);
        xmlNodePtr assinatura = ExigeDsig(documento, "Signature");
        xmlNodePtr signedInfo = ExigeDsig(assinatura, "SignedInfo");
        xmlNodePtr reference = ExigeDsig(signedInfo, "Reference");
        xmlNodePtr digestValue = ExigeDsig(reference, "DigestValue");
        xmlNodePtr signatureValue = ExigeDsig(assinatura, "SignatureValue");
        // All required signature elements are located first, so a missing one is reported by name
        // before any hashing.
        xmlNodePtr x509 = ExigeDsig(ExigeDsig(ExigeDsig(assinatura, "KeyInfo"), "X509Data"), "X509Certificate");

        xmlNodePtr assinado = ProcuraElemento(documento, elementos.assinado);
        // The signed element must exist, and its id with a "#" in front must equal the Reference
        // URI exactly.
        if (!assinado || QStringLiteral("#") + AtributoXml(assinado, elementos.atributoId) !=
                             AtributoXml(reference, QStringLiteral("URI")))
            throw EFiscException(QStringLiteral("Erro ao selecionar os elementos do XML."));

        const TSSLDgst digestReferencia = DigestDaUri(
            AtributoXml(ExigeDsig(reference, "DigestMethod"), QStringLiteral("Algorithm")), &AlgoritmoDsig::resumo);
        // The digest uses the DigestMethod and transforms named in the signature itself, not any
        // settings, and leaves out the Signature subtree as signing did.
        const QByteArray resumo = Resumo(AlgoritmoHash(digestReferencia),
                                         Canoniza(doc.get(), assinado, ModoDaReferencia(reference), assinatura));
        // The stored value is trimmed, so whitespace around it in the document does not cause a
        // mismatch.
        if (resumo.toBase64() != TextoXml(digestValue).trimmed().toLatin1())
            throw EFiscException(
                QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(elementos.assinado));

        const TSSLDgst digestAssinatura =
            DigestDaUri(AtributoXml(ExigeDsig(signedInfo, "SignatureMethod"), QStringLiteral("Algorithm")),
                        &AlgoritmoDsig::assinatura);
        // SignedInfo is canonicalized with its own CanonicalizationMethod, which may differ from
        // the mode given by the reference's transforms.
        const TSSLC14NMode modoSignedInfo =
            ModoDaUri(AtributoXml(ExigeDsig(signedInfo, "CanonicalizationMethod"), QStringLiteral("Algorithm")));
        const CertificadoDigital certificado =
            CertificadoDigital::DeDer(QByteArray::fromBase64(TextoXml(x509).toLatin1()));
        if (!VerificaRsa(X509_get0_pubkey(certificado.x509()), AlgoritmoHash(digestAssinatura),
                         Canoniza(doc.get(), signedInfo, modoSignedInfo),
                         QByteArray::fromBase64(TextoXml(signatureValue).toLatin1())))
            throw EFiscException(QStringLiteral("SignatureValue não confere"));
        mensagem.clear();
        return true;
    } catch (const EFiscException& erro) {
        mensagem = erro.mensagem();
        return false;
    }
}

}  // namespace tarvo::seguranca
