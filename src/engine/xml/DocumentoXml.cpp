/*
 * Wraps a libxml2 document parsed from memory and offers lookups by element local name over its
 * tree. IniciaLibxml runs before each parse. DocumentoXml owns doc_ and frees it on destruction or
 * re-parse. The free helpers take node pointers from that tree, return copies as QString and free
 * each buffer libxml2 hands back.
 */
#include "engine/xml/DocumentoXml.h"

#include <libxml/parser.h>

namespace tarvo::xml {

void IniciaLibxml()
{
    // A function-local static is initialised once even when first calls run concurrently, so
    // xmlInitParser runs a single time.
    static const bool iniciado = [] {
        xmlInitParser();
        return true;
    }();
    (void)iniciado;
}

DocumentoXml::~DocumentoXml()
{
    if (doc_)
        xmlFreeDoc(doc_);
}

bool DocumentoXml::Carregar(const QByteArray& xml, QString& erro)
{
    IniciaLibxml();
    // Any previous document is released before its pointer is overwritten.
    if (doc_)
        xmlFreeDoc(doc_);
    xmlParserCtxtPtr ctx = xmlNewParserCtxt();
    doc_ = xmlCtxtReadMemory(ctx, xml.constData(), int(xml.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc_) {
        const xmlError* e = xmlCtxtGetLastError(ctx);
        erro = QStringLiteral("XML inválido: ") +
               (e && e->message ? QString::fromUtf8(e->message).trimmed() + QStringLiteral(" (linha %1)").arg(e->line)
                                : QStringLiteral("documento vazio"));
    }
    // The context is freed on both paths; the document, if any, belongs to doc_.
    xmlFreeParserCtxt(ctx);
    return doc_ != nullptr;
}

xmlNodePtr DocumentoXml::raiz() const
{
    return doc_ ? xmlDocGetRootElement(doc_) : nullptr;
}

QString NomeLocal(xmlNodePtr no)
{
    return no ? QString::fromUtf8(reinterpret_cast<const char*>(no->name)) : QString();
}

static bool eh(xmlNodePtr no, const char* nome)
{
    // Only element nodes count, so text and comment siblings never match; libxml2 node names carry
    // no prefix.
    return no->type == XML_ELEMENT_NODE && xmlStrcmp(no->name, reinterpret_cast<const xmlChar*>(nome)) == 0;
}

xmlNodePtr Filho(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (eh(c, nome))
            return c;
    return nullptr;
}

QList<xmlNodePtr> Filhos(xmlNodePtr pai, const char* nome)
{
    QList<xmlNodePtr> r;
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (eh(c, nome))
            r.append(c);
    return r;
}

xmlNodePtr Procura(xmlNodePtr no, const char* nome)
{
    if (!no)
        return nullptr;
    if (eh(no, nome))
        return no;
    for (xmlNodePtr c = no->children; c; c = c->next)
        if (xmlNodePtr achado = Procura(c, nome))
            return achado;
    return nullptr;
}

QString Texto(xmlNodePtr no)
{
    if (!no)
        return {};
    // The content joins the text of all descendants, not only the direct text.
    xmlChar* t = xmlNodeGetContent(no);
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

QString Atributo(xmlNodePtr no, const char* nome)
{
    if (!no)
        return {};
    xmlChar* v = xmlGetProp(no, reinterpret_cast<const xmlChar*>(nome));
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

QString SerializaComNamespaces(xmlNodePtr no)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    // The 1 makes the copy recursive. The source tree is left untouched, and the copy is freed
    // together with its document.
    xmlNodePtr copia = xmlDocCopyNode(no, doc, 1);
    xmlDocSetRootElement(doc, copia);
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0 mean no indentation or added whitespace.
    xmlNodeDump(buffer, doc, copia, 0, 0);
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    return texto;
}

}  // namespace tarvo::xml
