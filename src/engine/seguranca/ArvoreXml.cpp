/*
 * Wraps libxml2 for the signature code. It parses text into an owned document, finds elements,
 * reads attributes and text, writes the canonical form of one subtree and serializes a whole
 * document. Parser initialisation runs once before the first parse. Canoniza and SerializaXml send
 * libxml2's output through one callback that appends to a QByteArray. Canoniza limits
 * canonicalization to a subtree through a visibility callback that carries the subtree root and an
 * optional excluded node.
 */
#include "engine/seguranca/ArvoreXml.h"

#include "engine/comum/ErroFiscal.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <mutex>

namespace tarvo::seguranca {

namespace {

void InicializaLibXml()
{
    static std::once_flag feito;
    // call_once makes xmlInitParser run a single time, even when several threads parse at once.
    std::call_once(feito, [] { xmlInitParser(); });
}

// This structured-error handler does nothing, so parse errors are not printed; InterpretaXml reads
// the last error from the context instead.
void IgnoraErro(void*, xmlErrorPtr) {}

// True when ancestral is the node itself or one of its ancestors, found by walking parent links
// upward.
bool DentroDe(xmlNodePtr no, xmlNodePtr ancestral)
{
    for (; no; no = no->parent)
        if (no == ancestral)
            return true;
    return false;
}

struct Subarvore {
    xmlNodePtr raiz;
    xmlNodePtr excluido;
};

// Namespace nodes come with their element as parent; every other node walks up itself.
int Visivel(void* dados, xmlNodePtr no, xmlNodePtr pai)
{
    const auto* subarvore = static_cast<const Subarvore*>(dados);
    xmlNodePtr alvo = (no == nullptr || no->type == XML_NAMESPACE_DECL) ? pai : no;
    // A node is output only when it lies under raiz and, if excluido is set, not under excluido.
    // An attribute's parent link is its element, so an attribute follows its element.
    return DentroDe(alvo, subarvore->raiz) && !(subarvore->excluido && DentroDe(alvo, subarvore->excluido));
}

int EscreveEmQByteArray(void* destino, const char* dados, int tamanho)
{
    static_cast<QByteArray*>(destino)->append(dados, tamanho);
    // Returning the full length reports every byte as written.
    return tamanho;
}

}  // namespace

DocXmlPtr InterpretaXml(const QByteArray& utf8)
{
    InicializaLibXml();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> contexto(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    contexto->sax->serror = &IgnoraErro;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network. The bytes are read
    // as UTF-8.
    DocXmlPtr doc(xmlCtxtReadMemory(contexto.get(), utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                    XML_PARSE_NONET));
    // A document with no root element counts as a failure too. The parser's last error, when there
    // is one, is appended with its line.
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        const xmlError* erro = xmlCtxtGetLastError(contexto.get());
        QString mensagem = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
        if (erro && erro->message)
            mensagem +=
                QStringLiteral(": %1 (linha %2)").arg(QString::fromUtf8(erro->message).trimmed()).arg(erro->line);
        throw EFiscException(mensagem);
    }
    return doc;
}

xmlNodePtr ProcuraElemento(xmlNodePtr no, const QString& nomeLocal)
{
    const QByteArray nome = nomeLocal.toUtf8();
    // Iterative pre-order walk: it descends into element children first, and otherwise climbs
    // until it finds a node with a next sibling. Coming back to `no` ends the search, so the walk
    // never leaves that subtree.
    for (xmlNodePtr atual = no; atual;) {
        if (atual->type == XML_ELEMENT_NODE && xmlStrcmp(atual->name, BAD_CAST nome.constData()) == 0)
            return atual;
        if (atual->children && atual->type == XML_ELEMENT_NODE) {
            atual = atual->children;
            continue;
        }
        while (atual != no && !atual->next)
            atual = atual->parent;
        if (atual == no)
            return nullptr;
        atual = atual->next;
    }
    return nullptr;
}

xmlNodePtr FilhoDsig(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr filho = pai ? pai->children : nullptr; filho; filho = filho->next)
        if (filho->type == XML_ELEMENT_NODE && filho->ns && xmlStrcmp(filho->ns->href, BAD_CAST kNamespaceDsig) == 0 &&
            xmlStrcmp(filho->name, BAD_CAST nome) == 0)
            return filho;
    return nullptr;
}

QString AtributoXml(xmlNodePtr no, const QString& nome)
{
    // xmlGetProp returns an allocated string that is freed after copying. A missing attribute
    // gives an empty QString.
    xmlChar* valor = xmlGetProp(no, BAD_CAST nome.toUtf8().constData());
    if (!valor)
        return {};
    QString texto = QString::fromUtf8(reinterpret_cast<const char*>(valor));
    xmlFree(valor);
    return texto;
}

QString TextoXml(xmlNodePtr no)
{
    // xmlNodeGetContent joins all the text under the node, descendants included.
    xmlChar* conteudo = xmlNodeGetContent(no);
    QString texto = QString::fromUtf8(reinterpret_cast<const char*>(conteudo));
    xmlFree(conteudo);
    return texto;
}

QByteArray Canoniza(xmlDocPtr doc, xmlNodePtr no, TSSLC14NMode modo, xmlNodePtr excluido)
{
    QByteArray resultado;
    xmlOutputBufferPtr saida = xmlOutputBufferCreateIO(&EscreveEmQByteArray, nullptr, &resultado, nullptr);
    Subarvore subarvore{no, excluido};
    // Any mode other than exclusive maps to inclusive 1.0.
    const int modoLibXml = modo == TSSLC14NMode::cmC14N_EXCLUSIVE ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
    // Comments are left out and no inclusive prefix list is given. The Visivel callback decides
    // which nodes reach the output.
    const int escrito = xmlC14NExecute(doc, &Visivel, &subarvore, modoLibXml, nullptr, 0, saida);
    // The buffer is closed before either result is checked, so it is released on failure as well.
    if (xmlOutputBufferClose(saida) < 0 || escrito < 0)
        throw EFiscException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return resultado;
}

QByteArray SerializaXml(xmlDocPtr doc, bool comDeclaracao)
{
    QByteArray resultado;
    xmlSaveCtxtPtr contexto =
        xmlSaveToIO(&EscreveEmQByteArray, nullptr, &resultado, "UTF-8", comDeclaracao ? 0 : XML_SAVE_NO_DECL);
    xmlSaveDoc(contexto, doc);
    xmlSaveClose(contexto);
    return resultado;
}

}  // namespace tarvo::seguranca
