/*
 * Checks a CT-e in two ways: ValidarXmlCTe runs the XML text through the XSD files of a folder,
 * and RegrasDeNegocio applies a few business rules to the parsed model. Validation first locates
 * the document element, which may sit inside a wrapper. It builds the main schema name from that
 * element and the infCte version. It checks the infModal block against its modal schema first and
 * then checks the document itself, copying any non-root element into a document of its own for
 * libxml2.
 */
#include "engine/cte/ValidacaoCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/ValidadorSchema.h"

#include <libxml/tree.h>

#include <memory>

namespace tarvo::cte {

namespace {

// Lets std::unique_ptr free each document made here with xmlFreeDoc on every return path.
struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberaDoc>;

// A copy of one element as the root of its own document, namespaces declared.
DocPtr copiaComoDocumento(xmlNodePtr no)
{
    DocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNodePtr copia = xmlDocCopyNode(no, doc.get(), 1);
    xmlDocSetRootElement(doc.get(), copia);
    // Namespaces that the element inherited from ancestors in the source document are declared
    // again inside the copy, so the schema still sees its elements in their namespace.
    xmlReconciliateNs(doc.get(), copia);
    return doc;
}

// Returns the first child of element type, skipping text and comments. Returns null for a null
// parent or for one without element children.
xmlNodePtr primeiroElemento(xmlNodePtr pai)
{
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

QString schemaDoModal(const QString& modal, const QString& versao)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("rodo"), QStringLiteral("cteModalRodoviario")},
        {QStringLiteral("rodoOS"), QStringLiteral("cteModalRodoviarioOS")},
        {QStringLiteral("aereo"), QStringLiteral("cteModalAereo")},
        {QStringLiteral("aquav"), QStringLiteral("cteModalAquaviario")},
        {QStringLiteral("ferrov"), QStringLiteral("cteModalFerroviario")},
        {QStringLiteral("duto"), QStringLiteral("cteModalDutoviario")},
        {QStringLiteral("multimodal"), QStringLiteral("cteMultiModal")},
    };
    // Unknown names pass through unchanged: modal "rodo" at "4.00" gives
    // "cteModalRodoviario_v4.00.xsd", while "xyz" gives "xyz_v4.00.xsd".
    return nomes.value(modal, modal) + QStringLiteral("_v") + versao + QStringLiteral(".xsd");
}

}  // namespace

ResultadoValidacaoCTe ValidarXmlCTe(const QByteArray& xml, const QString& pastaSchemas, const QString& esperado)
{
    ResultadoValidacaoCTe r;
    xml::DocumentoXml doc;
    if (!doc.Carregar(xml, r.mensagem))
        return r;
    xmlNodePtr documento = nullptr;
    QString elemento;
    const QStringList candidatos = esperado.isEmpty() ? QStringList{QStringLiteral("CTeOS"), QStringLiteral("GTVe"),
                                                                    QStringLiteral("CTeSimp"), QStringLiteral("CTe")}
                                                      : QStringList{esperado};
    for (const QString& nome : candidatos)
        if ((documento = xml::Procura(doc.raiz(), nome.toUtf8().constData()))) {
            elemento = nome;
            break;
        }
    if (!documento) {
        r.mensagem = candidatos.last() + QStringLiteral(" não encontrada no XML");
        return r;
    }
    xmlNodePtr infCte = xml::Filho(documento, "infCte");
    QString versao = xml::Atributo(infCte, "versao");
    if (versao.isEmpty())
        versao = QStringLiteral("4.00");
    const xml::ValidadorSchema validador(pastaSchemas);
    static const QHash<QString, QString> principais{{QStringLiteral("CTe"), QStringLiteral("cte")},
                                                    {QStringLiteral("CTeOS"), QStringLiteral("cteOS")},
                                                    {QStringLiteral("GTVe"), QStringLiteral("GTVe")},
                                                    {QStringLiteral("CTeSimp"), QStringLiteral("cteSimp")}};
    const bool os = elemento == u"CTeOS";
    const QString tpServ = xml::Texto(xml::Procura(infCte, "tpServ")).trimmed();
    const QString modal = xml::Texto(xml::Procura(infCte, "modal")).trimmed();
    const QString schema = principais.value(elemento) + QStringLiteral("_v") + versao + QStringLiteral(".xsd");
    // A missing main schema ends the call before any validation, with semSchema set and valido
    // still false.
    if (!validador.Disponivel(schema, r.mensagem)) {
        r.semSchema = true;
        return r;
    }
    // Every CT-e has its modal block checked. A CT-e OS has it checked only when modal is "01" and
    // tpServ is not "7". GTVe and CTeSimp never do.
    const bool validaModal = elemento == u"CTe" || (os && modal == u"01" && tpServ != u"7");
    xmlNodePtr blocoModal = primeiroElemento(xml::Procura(infCte, "infModal"));
    if (validaModal && blocoModal) {
        DocPtr docModal = copiaComoDocumento(blocoModal);
        // A modal failure returns at once: the main schema is not run and mensagem holds the modal
        // error.
        if (!validador.Validar(docModal.get(), schemaDoModal(xml::NomeLocal(blocoModal), versao), r.mensagem)) {
            r.falhaNoModal = true;
            return r;
        }
    }
    // A root document is validated in place. One nested in a wrapper is copied out first so that
    // the main schema sees it as the root.
    if (documento == doc.raiz()) {
        r.valido = validador.Validar(doc.doc(), schema, r.mensagem);
    } else {
        DocPtr docPrincipal = copiaComoDocumento(documento);
        r.valido = validador.Validar(docPrincipal.get(), schema, r.mensagem);
    }
    return r;
}

// Each check appends its own rejection text without stopping the others, so an empty list means
// all five checks passed.
QStringList RegrasDeNegocio(const TCTe& cte, TFiscTipoAmbiente ambiente, int ufCodigo)
{
    const TIde& ide = cte.ide;
    QStringList falhas;
    const QString chave = MontaChave(ide.cUF, ide.dhEmi, cte.emit.CNPJ, ide.mod, ide.serie, ide.nCT,
                                     static_cast<int>(ide.tpEmis) + 1, ide.cCT);
    QString id = cte.infCTe.Id;
    if (id.startsWith(QStringLiteral("CTe")))
        id = id.mid(3);
    // Only the first 43 characters are compared, so the last character of Id is not checked here.
    if (id.left(43) != chave.left(43))
        falhas << QStringLiteral(
            "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
            "correspondentes");
    if (!CodigoNumericoValido(ide.cCT, ide.nCT))
        falhas << QStringLiteral("897-Rejeição: Código numérico em formato inválido ");
    if (ide.tpAmb != ambiente)
        falhas << QStringLiteral(
            "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
            "ambiente do Web Service)");
    if (ide.serie > 889)
        falhas << QStringLiteral("503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
    // Integer division keeps the first two of the municipality code's seven digits, e.g. 4312345 /
    // 100000 = 43, which must equal ufCodigo.
    if (cte.emit.enderEmit.cMun / 100000 != ufCodigo)
        falhas << QStringLiteral("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    return falhas;
}

}  // namespace tarvo::cte
