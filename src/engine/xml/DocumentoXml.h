#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <libxml/tree.h>

// Owner of a parsed libxml2 document with small helpers to walk it by local
// names (namespace prefixes are ignored; the layouts never repeat a local name
// with two meanings under one parent).
namespace tarvo::xml {

class DocumentoXml {
public:
    DocumentoXml() = default;
    DocumentoXml(const DocumentoXml&) = delete;
    DocumentoXml& operator=(const DocumentoXml&) = delete;
    ~DocumentoXml();

    // Parses without network access or entity expansion; false with "XML inválido: ..." in erro.
    bool Carregar(const QByteArray& xml, QString& erro);
    xmlDocPtr doc() const { return doc_; }
    xmlNodePtr raiz() const;

private:
    xmlDocPtr doc_ = nullptr;
};

// Initializes libxml2 once per process, before any thread uses it.
void IniciaLibxml();

QString NomeLocal(xmlNodePtr no);
xmlNodePtr Filho(xmlNodePtr pai, const char* nome);
QList<xmlNodePtr> Filhos(xmlNodePtr pai, const char* nome);
// First element with that local name in the subtree (the node itself included).
xmlNodePtr Procura(xmlNodePtr no, const char* nome);
QString Texto(xmlNodePtr no);
QString Atributo(xmlNodePtr no, const char* nome);
// The element and everything in it as text, copied into a document of its own so that
// every namespace it uses is declared on it.
QString SerializaComNamespaces(xmlNodePtr no);

}  // namespace tarvo::xml
