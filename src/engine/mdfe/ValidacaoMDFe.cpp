/*
 * Checks an MDF-e in three ways: against the XML schemas, against layout limits found in the model
 * before writing, and against the authority's business rules before sending. ValidarXmlMDFe loads
 * the XML and first validates the modal block, in a standalone copy, against its modal schema.
 * Only then does it validate the manifest against the main schema, stopping at the first failure.
 * ProblemasDoManifesto and RegrasDeNegocioMDFe work on a TMDFe and return every message found, in
 * the order checked, instead of stopping at the first.
 */
#include "engine/mdfe/ValidacaoMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/ValidadorSchema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <libxml/tree.h>

#include <memory>

namespace tarvo::mdfe {

namespace {

// Deleter that lets DocPtr free a libxml2 document, with every node copied into it, when the
// pointer goes out of scope.
struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberaDoc>;

// A copy of one element as the root of its own document, namespaces declared.
DocPtr copiaComoDocumento(xmlNodePtr no)
{
    DocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    // The 1 asks for a recursive copy. xmlReconciliateNs then declares on the copy the namespaces
    // it inherited from the ancestors left behind, so the schema sees the elements in their
    // namespace.
    xmlNodePtr copia = xmlDocCopyNode(no, doc.get(), 1);
    xmlDocSetRootElement(doc.get(), copia);
    xmlReconciliateNs(doc.get(), copia);
    return doc;
}

xmlNodePtr primeiroElemento(xmlNodePtr pai)
{
    // Skips text, comment and other non-element children. A null parent, or one without element
    // children, gives null.
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

QString schemaDoModal(const QString& modal, const QString& versao)
{
    static const QHash<QString, QString> nomes{{QStringLiteral("rodo"), QStringLiteral("mdfeModalRodoviario")},
                                               {QStringLiteral("aereo"), QStringLiteral("mdfeModalAereo")},
                                               {QStringLiteral("aquav"), QStringLiteral("mdfeModalAquaviario")},
                                               {QStringLiteral("ferrov"), QStringLiteral("mdfeModalFerroviario")}};
    // Known modal element names map to their schema file, and any other name is used as is. E.g.
    // "rodo" with version "3.00" gives "mdfeModalRodoviario_v3.00.xsd".
    return nomes.value(modal, modal) + QStringLiteral("_v") + versao + QStringLiteral(".xsd");
}

bool somenteDigitos(const QString& texto, int tamanho)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // The length must match exactly and every character must be an ASCII digit. E.g. the CEP
    // "1234-567" has eight characters but fails on the hyphen.
    return texto.size() == tamanho && digitos.match(texto).hasMatch();
}

QString bancoFaltando(const TinfBanc& b)
{
    // Counts the payment forms present, with bank and agency counting as one form if either is
    // set. E.g. codBanco "001" plus a PIX key gives 2 and the "only one form" message; codBanco
    // alone gives 1 and then fails the pair check. An empty result means no problem.
    const int formas =
        int(!b.codBanco.isEmpty() || !b.codAgencia.isEmpty()) + int(!b.CNPJIPEF.isEmpty()) + int(!b.PIX.isEmpty());
    if (formas == 0)
        return QStringLiteral(
            "informe o banco e a agência, o CNPJ da instituição de pagamento eletrônico ou a "
            "chave PIX");
    if (formas > 1)
        return QStringLiteral(
            "informe só uma forma: banco e agência, CNPJ da instituição de pagamento eletrônico "
            "ou chave PIX");
    if (!b.codBanco.isEmpty() != !b.codAgencia.isEmpty())
        return QStringLiteral("o banco e a agência vão juntos");
    return {};
}

}  // namespace

ResultadoValidacaoMDFe ValidarXmlMDFe(const QByteArray& xml, const QString& pastaSchemas)
{
    ResultadoValidacaoMDFe r;
    xml::DocumentoXml doc;
    if (!doc.Carregar(xml, r.mensagem))
        return r;
    // The MDFe element may be the document root or sit inside a processed document; both cases are
    // handled below.
    xmlNodePtr documento = xml::Procura(doc.raiz(), "MDFe");
    if (!documento) {
        r.mensagem = QStringLiteral("MDFe não encontrada no XML");
        return r;
    }
    xmlNodePtr inf = xml::Filho(documento, "infMDFe");
    // A missing versao attribute defaults to "3.00", which names both the main schema file and the
    // modal schema file.
    QString versao = xml::Atributo(inf, "versao");
    if (versao.isEmpty())
        versao = QStringLiteral("3.00");
    const xml::ValidadorSchema validador(pastaSchemas);
    const QString schema = QStringLiteral("mdfe_v") + versao + QStringLiteral(".xsd");
    // A missing schema stops the check with semSchema set and valido still false.
    if (!validador.Disponivel(schema, r.mensagem)) {
        r.semSchema = true;
        return r;
    }
    // Only the first element under infModal is validated. Without infModal, or without an element
    // inside it, the modal step is skipped and only the main schema runs.
    if (xmlNodePtr blocoModal = primeiroElemento(xml::Filho(inf, "infModal"))) {
        DocPtr docModal = copiaComoDocumento(blocoModal);
        // A failure here returns before the main schema is tried, with falhaNoModal set.
        if (!validador.Validar(docModal.get(), schemaDoModal(xml::NomeLocal(blocoModal), versao), r.mensagem)) {
            r.falhaNoModal = true;
            return r;
        }
    }
    // The manifest is validated in place when MDFe is the root. Otherwise it is copied into its
    // own document, so the main schema sees MDFe as the root.
    if (documento == doc.raiz()) {
        r.valido = validador.Validar(doc.doc(), schema, r.mensagem);
    } else {
        DocPtr docPrincipal = copiaComoDocumento(documento);
        r.valido = validador.Validar(docPrincipal.get(), schema, r.mensagem);
    }
    return r;
}

QStringList ProblemasDoManifesto(const TMDFe& m)
{
    QStringList p;
    const bool rodoviario = m.ide.modal == TpmdfeModal::moRodoviario;
    // Every issuer type except own-cargo counts as a carrier for the RNTRC rule below.
    const bool carrier = m.ide.tpEmit != TpmdfeTipoEmitente::teTranspCargaPropria;
    if (rodoviario && m.prodPred.xProd.trimmed().isEmpty())
        p << QStringLiteral("O produto predominante (prodPred) é obrigatório no MDF-e rodoviário.");
    // The CEP check runs for both lotação places in every modal. An empty CEP is not checked,
    // since coordinates may stand in its place.
    for (const TLocalLotacao* local : {&m.prodPred.infLocalCarrega, &m.prodPred.infLocalDescarrega})
        if (!local->CEP.isEmpty() && !somenteDigitos(local->CEP, 8))
            p << QStringLiteral("O CEP do local de carregamento ou descarregamento da lotação deve ter 8 dígitos: ") +
                     local->CEP;
    // The remaining checks concern only the road modal.
    if (!rodoviario)
        return p;
    const TinfANTT& antt = m.rodo.infANTT;
    if (carrier && antt.RNTRC.trimmed().isEmpty())
        p << QStringLiteral("O RNTRC do emitente é obrigatório para o transportador de carga de terceiros.");
    // An empty CIOT passes; a filled one needs exactly twelve digits.
    for (const TinfCIOT& c : antt.infCIOT)
        if (!c.CIOT.isEmpty() && !somenteDigitos(c.CIOT, 12))
            p << QStringLiteral("O CIOT deve ter exatamente 12 dígitos: ") + c.CIOT;
    if (m.rodo.veicReboque.size() > 3)
        p << QStringLiteral("O MDF-e aceita no máximo 3 reboques; informados: ") +
                 QString::number(m.rodo.veicReboque.size());
    // Payment items are numbered from 1 in the messages. Each item may add several messages:
    // missing payer identity, no components and a bank-form problem.
    for (int i = 0; i < antt.infPag.size(); ++i) {
        const TinfPag& pag = antt.infPag.at(i);
        const QString item = QStringLiteral("Pagamento do frete %1: ").arg(i + 1);
        if (documento::LimpaDocumento(pag.CNPJCPF).isEmpty() && pag.idEstrangeiro.trimmed().isEmpty())
            p << item + QStringLiteral("informe o CNPJ ou CPF do responsável pelo pagamento.");
        if (pag.Comp.isEmpty())
            p << item + QStringLiteral("informe ao menos um componente do pagamento.");
        const QString banco = bancoFaltando(pag.infBanc);
        if (!banco.isEmpty())
            p << item + banco + u'.';
    }
    // Only insured items (xSeg set) are checked, matching the writer, which leaves out items
    // without an insurer.
    for (const TSeg& s : m.seg)
        if (!s.xSeg.isEmpty() && s.respSeg == TpmdfeRspSeg::rsTomadorServico &&
            documento::LimpaDocumento(s.CNPJCPF).isEmpty())
            p << QStringLiteral("Seguro da carga: o responsável é o contratante; informe o CNPJ ou CPF dele.");
    return p;
}

bool SchemasAceitamCnpjAlfanumerico(const QString& pastaSchemas)
{
    // The answer rests on the basic-types schema file. It is false when that file cannot be
    // opened, and true when its text lacks the digits-only Id pattern "MDFe[0-9]{44}".
    QFile arquivo(QDir(pastaSchemas).filePath(QStringLiteral("mdfeTiposBasico_v3.00.xsd")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    return !arquivo.readAll().contains("MDFe[0-9]{44}");
}

QStringList RegrasDeNegocioMDFe(const TMDFe& m, TFiscTipoAmbiente ambiente, int ufCodigo)
{
    const TIde& ide = m.ide;
    QStringList falhas;
    // Each rule adds its rejection text independently, so one manifest can yield several
    // rejections.
    if (ide.cUF != ufCodigo)
        falhas << QStringLiteral("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    QString id = m.infMDFe.Id;
    // The "MDFe" prefix is stripped first. Only the first 43 characters are compared with the key
    // built by ChaveMDFe, leaving out the last character.
    if (id.startsWith(QStringLiteral("MDFe")))
        id = id.mid(4);
    if (id.left(43) != ChaveMDFe(m).left(43))
        falhas << QStringLiteral(
            "227-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
            "correspondentes");
    if (m.emit.enderEmit.UF != uf::SiglaUF(ufCodigo))
        falhas << QStringLiteral("247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service");
    if (ide.tpAmb != ambiente)
        falhas << QStringLiteral("252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service");
    if (ide.tpEmit == TpmdfeTipoEmitente::teTranspCargaPropria && ide.tpTransp != TpmdfeTransportador::ttNenhum)
        falhas << QStringLiteral("458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido");
    bool temCTe = false, temNFe = false;
    // The comma operator updates both flags for each municipality. Each flag ends true when any
    // municipality carries a CT-e or an NF-e, respectively.
    for (const TinfMunDescarga& d : m.infDoc.infMunDescarga)
        temCTe = temCTe || !d.infCTe.isEmpty(), temNFe = temNFe || !d.infNFe.isEmpty();
    if (ide.tpEmit == TpmdfeTipoEmitente::teTranspCTeGlobalizado && temCTe)
        falhas << QStringLiteral(
            "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador "
            "Serviço de Transporte que emitirá CTe Globalizado");
    if (ide.tpEmit == TpmdfeTipoEmitente::teTranspCTeGlobalizado && ide.UFIni != ide.UFFim)
        falhas << QStringLiteral(
            "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior");
    if (ide.tpEmit == TpmdfeTipoEmitente::teTransportadora && temNFe)
        falhas << QStringLiteral(
            "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte");
    if (ide.tpEmit == TpmdfeTipoEmitente::teTranspCargaPropria && temCTe)
        falhas << QStringLiteral(
            "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente "
            "Transporte de Carga Própria");
    // The two characters after the first two are read as the year. E.g. an Id starting
    // "MDFe352403" gives "24" and passes. A non-numeric or too-short Id gives toInt 0, which also
    // triggers this rejection.
    if (id.mid(2, 2).toInt() < 12)
        falhas << QStringLiteral("666-Rejeição: Ano da chave de acesso é inferior a 2012");
    // The code-number check is delegated to the CT-e helper, with cMDF and nMDF.
    if (!cte::CodigoNumericoValido(ide.cMDF, ide.nMDF))
        falhas << QStringLiteral("897-Rejeição: Código numérico em formato inválido ");
    return falhas;
}

}  // namespace tarvo::mdfe
