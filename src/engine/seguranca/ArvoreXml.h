#pragma once

#include "engine/seguranca/TiposSeguranca.h"

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>

// The libxml2 pieces of signing and verifying: parsing, element look-up, canonical
// form of a subtree and serialization.
namespace tarvo::seguranca {

struct LiberaDocXml {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocXmlPtr = std::unique_ptr<xmlDoc, LiberaDocXml>;

inline constexpr char kNamespaceDsig[] = "http://www.w3.org/2000/09/xmldsig#";

// Parses UTF-8 text without network access or entity expansion; raises
// "Erro: Falha ao interpretar o XML "xmlParseDoc"" (with the parser's reason) when not well formed.
DocXmlPtr InterpretaXml(const QByteArray& utf8);

// First element with the local name in the subtree of `no` (itself included), in document order.
xmlNodePtr ProcuraElemento(xmlNodePtr no, const QString& nomeLocal);
// First element child of `pai` with the local name in the XML-DSig namespace.
xmlNodePtr FilhoDsig(xmlNodePtr pai, const char* nome);
QString AtributoXml(xmlNodePtr no, const QString& nome);
QString TextoXml(xmlNodePtr no);

// Canonical form of the subtree of `no` as it stands in its document (namespace context
// included), leaving out the subtree of `excluido` (the enveloped signature) when given.
QByteArray Canoniza(xmlDocPtr doc, xmlNodePtr no, TSSLC14NMode modo, xmlNodePtr excluido = nullptr);

// The document as UTF-8 text, with or without the XML declaration.
QByteArray SerializaXml(xmlDocPtr doc, bool comDeclaracao);

}  // namespace tarvo::seguranca
