/*
 * Parses MDF-e XML into the TMDFe model, cuts a multi-manifest text into single manifests and
 * reads authorization protocols. LerXmlMDFe loads the document, finds infMDFe and hands the model
 * to visita::InfMDFe with a VisitanteLeitura. The visitor resolves each field, group and list by
 * tag relative to a stack of current elements. The supplement, signature and protocol are read
 * separately afterwards. Elements that are absent or empty leave the model's reset defaults in
 * place.
 */
#include "engine/mdfe/LeitorMDFe.h"

#include "engine/mdfe/VisitaMDFe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/TagAssinatura.h"

#include <QRegularExpression>

#include <vector>

namespace tarvo::mdfe {

namespace {

using xml::TFiscTipoCampo;

// Only the first 19 characters (date and time to the second) are parsed, so anything after them,
// such as a UTC offset, is ignored. Text that cannot be parsed gives an invalid QDateTime.
QDateTime dataHora(const QString& texto)
{
    return QDateTime::fromString(texto.trimmed().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Walks the model filling it from the elements present.
class VisitanteLeitura {
public:
    // The root is the first frame. grupo and lista push children and fim or lista pop them, so
    // tags are looked up under the back of the stack.
    explicit VisitanteLeitura(xmlNodePtr raiz) { pilha_.push_back(raiz); }

    bool lendo() const { return true; }

    template <class V>
    void campo(TFiscTipoCampo, const char*, const char* tag, int, int, int, V& valor, const char*, bool = true)
    {
        // Only a direct child of the current element is looked up. The id, size, occurrence and
        // description arguments are ignored here.
        const QString texto = xml::Texto(xml::Filho(pilha_.back(), tag)).trimmed();
        // A missing or empty element leaves the field at the default set by the reset in
        // LerXmlMDFe.
        if (texto.isEmpty())
            return;
        if constexpr (std::is_enum_v<V>)
            valor = StrToEnum<V>(texto);
        else if constexpr (std::is_same_v<V, QString>)
            valor = texto;
        else if constexpr (std::is_same_v<V, int>)
            valor = texto.toInt();
        else if constexpr (std::is_same_v<V, double>)
            valor = texto.toDouble();
        else if constexpr (std::is_same_v<V, QDate>)
            valor = QDate::fromString(texto.left(10), Qt::ISODate);
        else {
            // Any other field type fails to compile, so a new type in the model needs a branch
            // here.
            static_assert(std::is_same_v<V, QDateTime>);
            valor = dataHora(texto);
        }
    }

    void dataHoraFuso(const char* id, const char* tag, int ocorrencia, QDateTime& valor, const char* descricao)
    {
        // Reuses campo, so the value goes through dataHora and loses any offset.
        campo(TFiscTipoCampo::tcStr, id, tag, 0, 0, ocorrencia, valor, descricao);
    }

    void cnpjCpf(const char*, QString& valor, int, const char* tagCnpj = "CNPJ", const char* tagCpf = "CPF")
    {
        // CNPJ wins when both tags are present. With neither, valor keeps what it had.
        xmlNodePtr no = xml::Filho(pilha_.back(), tagCnpj);
        if (!no)
            no = xml::Filho(pilha_.back(), tagCpf);
        if (no)
            valor = xml::Texto(no).trimmed();
    }

    bool grupo(const char* tag, bool = true)
    {
        xmlNodePtr no = xml::Filho(pilha_.back(), tag);
        // The element is pushed only when it is found, so fim must be called only after a true
        // return; otherwise it would pop the parent.
        if (no)
            pilha_.push_back(no);
        return no != nullptr;
    }

    void atributo(const char* nome, QString& valor) { valor = xml::Atributo(pilha_.back(), nome); }

    void fim() { pilha_.pop_back(); }

    template <class I, class F>
    void lista(const char* tag, QList<I>& itens, F funcao)
    {
        // Clearing first keeps a second read from appending duplicates. One default item is
        // appended per matching child and filled with that child as the current element.
        itens.clear();
        for (xmlNodePtr no : xml::Filhos(pilha_.back(), tag)) {
            itens.append(I{});
            pilha_.push_back(no);
            funcao(itens.last());
            pilha_.pop_back();
        }
    }

    void valores(const char*, const char* tag, int, int, QStringList& textos, const char*)
    {
        textos.clear();
        for (xmlNodePtr no : xml::Filhos(pilha_.back(), tag))
            textos << xml::Texto(no).trimmed();
    }

private:
    std::vector<xmlNodePtr> pilha_;
};

void lerProtocolo(xmlNodePtr raiz, TprocMDFe& p)
{
    xmlNodePtr inf = xml::Procura(xml::Procura(raiz, "protMDFe"), "infProt");
    // The protocol is reset before the lookup, so a document without protMDFe/infProt leaves an
    // empty procMDFe with cStat 0.
    p = {};
    if (!inf)
        return;
    bool ok = false;
    // tpAmb is set only when the text maps to a known environment. Otherwise the reset default
    // stays.
    const TFiscTipoAmbiente ambiente = StrToEnum<TFiscTipoAmbiente>(ok, xml::Texto(xml::Filho(inf, "tpAmb")));
    if (ok)
        p.tpAmb = ambiente;
    p.verAplic = xml::Texto(xml::Filho(inf, "verAplic")).trimmed();
    p.chMDFe = xml::Texto(xml::Filho(inf, "chMDFe")).trimmed();
    p.dhRecbto = dataHora(xml::Texto(xml::Filho(inf, "dhRecbto")));
    p.nProt = xml::Texto(xml::Filho(inf, "nProt")).trimmed();
    p.digVal = xml::Texto(xml::Filho(inf, "digVal")).trimmed();
    // A missing or non-numeric cStat becomes 0, which Confirmado and Cancelado treat as neither
    // authorized nor cancelled.
    p.cStat = xml::Texto(xml::Filho(inf, "cStat")).trimmed().toInt();
    p.xMotivo = xml::Texto(xml::Filho(inf, "xMotivo")).trimmed();
}

}  // namespace

void LerXmlMDFe(const QByteArray& xml, TMDFe& mdfe)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(xml, erro))
        throw EFiscException(erro);
    // infMDFe must be a direct child of the MDFe element that is found. Without it, reading raises
    // before the model is touched.
    xmlNodePtr documento = xml::Procura(doc.raiz(), "MDFe");
    xmlNodePtr inf = xml::Filho(documento, "infMDFe");
    if (!inf)
        throw EFiscException(QStringLiteral("Arquivo não contém um MDF-e válido: grupo infMDFe não encontrado"));
    // The model is reset only after both checks, so a failed read leaves the caller's model as it
    // was.
    mdfe = TMDFe{};
    mdfe.infMDFe.Id = xml::Atributo(inf, "Id");
    mdfe.infMDFe.versao = xml::Atributo(inf, "versao").toDouble();
    VisitanteLeitura visitante(inf);
    visita::InfMDFe(visitante, mdfe);
    mdfe.infMDFeSupl.qrCodMDFe = xml::Texto(xml::Procura(xml::Filho(documento, "infMDFeSupl"), "qrCodMDFe")).trimmed();
    mdfe.signature = xml::LeTagAssinatura(documento);
    // The protocol is searched from the document root. For a bare MDFe with no protMDFe, procMDFe
    // ends empty.
    lerProtocolo(doc.raiz(), mdfe.procMDFe);
}

TprocMDFe LeProtocoloMDFe(const QString& protMDFe)
{
    TprocMDFe p;
    xml::DocumentoXml doc;
    QString erro;
    // Text that is not XML yields the empty protocol instead of raising.
    if (doc.Carregar(protMDFe.toUtf8(), erro))
        lerProtocolo(doc.raiz(), p);
    return p;
}

QStringList SeparaManifestos(const QString& xml)
{
    QString texto = xml;
    static const QRegularExpression declaracao(QStringLiteral("<\\?xml[^>]*\\?>"));
    texto.remove(declaracao);
    texto.remove(u'\r');
    texto.remove(u'\n');
    const QString fimDocumento = QStringLiteral("</MDFe>");
    const QString fimProcessado = QStringLiteral("</mdfeProc>");
    QStringList partes;
    // Each pass cuts one manifest from the front of the remaining text. The loop ends when no
    // "</MDFe>" is left, so trailing text without one is dropped.
    for (;;) {
        const qsizetype fimDoc = texto.indexOf(fimDocumento);
        if (fimDoc < 0)
            break;
        qsizetype fim = fimDoc + fimDocumento.size();
        // A processed wrapper that closes before the next manifest begins owns this one.
        const qsizetype proximo = texto.indexOf(QStringLiteral("<infMDFe"), fim);
        const qsizetype w = texto.indexOf(fimProcessado, fim);
        // Example: "<mdfeProc><MDFe>…</MDFe><protMDFe>…</protMDFe></mdfeProc><MDFe><infMDFe…" has
        // "</mdfeProc>" before the next "<infMDFe", so the cut extends past the protocol. For two
        // bare manifests, "<infMDFe" comes first and the cut stays at "</MDFe>".
        if (w >= 0 && (proximo < 0 || w < proximo))
            fim = w + fimProcessado.size();
        const QString parte = texto.left(fim);
        // Drops any text before the first '<' left over from the previous cut. With no '<' the
        // part is kept as it is.
        const qsizetype inicio = parte.indexOf(u'<');
        partes.append(inicio > 0 ? parte.mid(inicio) : parte);
        texto = texto.mid(fim);
    }
    return partes;
}

}  // namespace tarvo::mdfe
