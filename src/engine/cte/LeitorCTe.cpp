/*
 * Reads CT-e XML into the TCTe model and cuts multi-document text apart. LerXmlCTe loads the text
 * and finds the document element of any supported model. It fills infCte by driving the shared
 * visita::InfCte description with a reading visitor, then reads the QR code, the signature and the
 * protocol. The visitor keeps a stack of nodes: grupo pushes when the child exists and fim pops,
 * so each field is looked up as a child of the group currently on top.
 */
#include "engine/cte/LeitorCTe.h"

#include "engine/cte/VisitaCTe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/TagAssinatura.h"

#include <QRegularExpression>

#include <vector>

namespace tarvo::cte {

namespace {

using xml::TFiscTipoCampo;

// Keeps only the first 19 characters, so any fraction or UTC offset is dropped and the result
// carries no offset; short or malformed text gives an invalid QDateTime.
QDateTime dataHora(const QString& texto)
{
    return QDateTime::fromString(texto.trimmed().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Walks the model filling it from the elements present.
class VisitanteLeitura {
public:
    // The root is the bottom of the stack; it stays there as long as every grupo that returned
    // true is paired with exactly one fim.
    explicit VisitanteLeitura(xmlNodePtr raiz) { pilha_.push_back(raiz); }

    // Tells the shared description that values flow from the XML into the model.
    bool lendo() const { return true; }

    // A missing or blank element leaves the field unchanged, which after the reset in LerXmlCTe
    // means the model default. The conversion is chosen at compile time by the field's type, and
    // any other type fails to compile. Non-numeric text gives 0, and unreadable date or time text
    // gives an invalid value.
    template <class V>
    void campo(TFiscTipoCampo tipo, const char*, const char* tag, int, int, int, V& valor, const char*, bool = true)
    {
        xmlNodePtr no = xml::Filho(pilha_.back(), tag);
        const QString texto = xml::Texto(no).trimmed();
        if (texto.isEmpty())
            return;
        if constexpr (std::is_enum_v<V>) {
            valor = StrToEnum<V>(texto);
        } else if constexpr (std::is_same_v<V, QString>) {
            valor = texto;
        } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>) {
            valor = V(texto.trimmed().toLongLong());
        } else if constexpr (std::is_same_v<V, double>) {
            valor = texto.trimmed().toDouble();
        } else if constexpr (std::is_same_v<V, QDate>) {
            valor = QDate::fromString(texto.trimmed().left(10), Qt::ISODate);
        } else if constexpr (std::is_same_v<V, QTime>) {
            valor = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm:ss"));
        } else {
            static_assert(std::is_same_v<V, QDateTime>);
            valor = dataHora(texto);
        }
        (void)tipo;
    }

    // The offset is not read: the value is parsed like any date-time and loses its zone suffix.
    void dataHoraFuso(const char* id, const char* tag, int ocorrencia, QDateTime& valor, const char* descricao)
    {
        campo(TFiscTipoCampo::tcStr, id, tag, 0, 0, ocorrencia, valor, descricao);
    }

    // Takes CNPJ when present, otherwise CPF; with neither, the value keeps what it had. The tag
    // and country arguments are ignored.
    void cnpjCpf(const char*, QString& valor, int = 1058)
    {
        xmlNodePtr no = xml::Filho(pilha_.back(), "CNPJ");
        if (!no)
            no = xml::Filho(pilha_.back(), "CPF");
        if (no)
            valor = xml::Texto(no).trimmed();
    }

    // Returns false and pushes nothing when the group is absent, so fim must be called only after
    // a true result.
    bool grupo(const char* tag, bool = true, bool = false)
    {
        xmlNodePtr no = xml::Filho(pilha_.back(), tag);
        if (no)
            pilha_.push_back(no);
        return no != nullptr;
    }

    // Reads the attribute of the current group node itself, not of a child.
    void atributo(const char* nome, QString& valor) { valor = xml::Atributo(pilha_.back(), nome); }

    void fim() { pilha_.pop_back(); }

    // Replaces the list: it is cleared even when nothing matches. Each matching child appends one
    // default item, which funcao fills while that child is the current group.
    template <class I, class F>
    void lista(const char* tag, QList<I>& itens, F funcao)
    {
        itens.clear();
        for (xmlNodePtr no : xml::Filhos(pilha_.back(), tag)) {
            itens.append(I{});
            pilha_.push_back(no);
            funcao(itens.last());
            pilha_.pop_back();
        }
    }

private:
    std::vector<xmlNodePtr> pilha_;
};

// Tries the names in this fixed order and returns the first element found; returns nullptr when
// none of the four is present.
xmlNodePtr elementoDocumento(xmlNodePtr raiz)
{
    for (const char* nome : {"CTe", "CTeOS", "GTVe", "CTeSimp"})
        if (xmlNodePtr no = xml::Procura(raiz, nome))
            return no;
    return nullptr;
}

// Resets the protocol first, so a text without infProt leaves procCTe at its defaults with cStat
// 0. An unrecognised tpAmb keeps the default environment, and a non-numeric cStat gives 0.
void lerProtocolo(xmlNodePtr raiz, TProcCTe& p)
{
    xmlNodePtr inf = xml::Procura(raiz, "infProt");
    p = {};
    if (!inf)
        return;
    bool ok = false;
    const TFiscTipoAmbiente ambiente = StrToEnum<TFiscTipoAmbiente>(ok, xml::Texto(xml::Filho(inf, "tpAmb")));
    if (ok)
        p.tpAmb = ambiente;
    p.verAplic = xml::Texto(xml::Filho(inf, "verAplic")).trimmed();
    p.chCTe = xml::Texto(xml::Filho(inf, "chCTe")).trimmed();
    p.dhRecbto = dataHora(xml::Texto(xml::Filho(inf, "dhRecbto")));
    p.nProt = xml::Texto(xml::Filho(inf, "nProt")).trimmed();
    p.digVal = xml::Texto(xml::Filho(inf, "digVal")).trimmed();
    p.cStat = xml::Texto(xml::Filho(inf, "cStat")).trimmed().toInt();
    p.xMotivo = xml::Texto(xml::Filho(inf, "xMotivo")).trimmed();
}

}  // namespace

// Both failures raise before the model is touched, so cte is left as it was. Only after that is
// the model reset, so fields absent from the text end at their defaults.
void LerXmlCTe(const QByteArray& xml, TCTe& cte)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(xml, erro))
        throw EFiscException(erro);
    xmlNodePtr documento = elementoDocumento(doc.raiz());
    xmlNodePtr infCte = xml::Filho(documento, "infCte");
    if (!infCte)
        throw EFiscException(QStringLiteral("Arquivo não contém um CT-e válido: grupo infCte não encontrado"));

    cte = TCTe{};
    cte.infCTe.Id = xml::Atributo(infCte, "Id");
    cte.infCTe.versao = xml::Atributo(infCte, "versao").toDouble();
    // The model decides which groups the description walks.
    cte.ide.mod = xml::Texto(xml::Procura(infCte, "mod")).trimmed().toInt();
    VisitanteLeitura visitante(infCte);
    visita::InfCte(visitante, cte);
    // infCTeSupl is a sibling of infCte, outside the part the visitor walks, so it is read
    // separately.
    cte.infCTeSupl.qrCodCTe = xml::Texto(xml::Procura(xml::Filho(documento, "infCTeSupl"), "qrCodCTe")).trimmed();
    cte.signature = xml::LeTagAssinatura(documento);
    // The protocol is searched from the root, so a processed wrapper's infProt is picked up.
    lerProtocolo(doc.raiz(), cte.procCTe);
}

}  // namespace tarvo::cte

namespace tarvo::cte {

// One document type is chosen for the whole text, by the first closing tag found in the table's
// order. The text is then cut after each closing tag of that type, with the cut moved to a
// wrapper's closing tag when that wrapper closes before the next infCte begins.
QStringList SeparaDocumentos(const QString& xml)
{
    QString texto = xml;
    static const QRegularExpression declaracao(QStringLiteral("<\\?xml[^>]*\\?>"));
    texto.remove(declaracao);
    texto.remove(u'\r');
    texto.remove(u'\n');

    struct Tipo {
        QString fimDocumento, wrapper1, wrapper2;
    };
    static const Tipo tipos[] = {
        {QStringLiteral("</CTeOS>"), QStringLiteral("</cteOSProc>"), QStringLiteral("</procCTeOS>")},
        {QStringLiteral("</GTVe>"), QStringLiteral("</GTVeProc>"), QStringLiteral("</procGTVe>")},
        {QStringLiteral("</CTeSimp>"), QStringLiteral("</cteSimpProc>"), QStringLiteral("</procCTeSimp>")},
        {QStringLiteral("</CTe>"), QStringLiteral("</cteProc>"), QStringLiteral("</procCTe>")},
    };
    // Default when no closing tag matches; the loop then finds nothing and returns an empty list.
    const Tipo* tipo = &tipos[3];
    for (const Tipo& t : tipos)
        if (texto.contains(t.fimDocumento)) {
            tipo = &t;
            break;
        }

    QStringList partes;
    for (;;) {
        const qsizetype fimDoc = texto.indexOf(tipo->fimDocumento);
        if (fimDoc < 0)
            break;
        qsizetype fim = fimDoc + tipo->fimDocumento.size();
        // A processed wrapper that closes before the next document begins owns this one.
        const qsizetype proximo = texto.indexOf(QStringLiteral("<infCte"), fim);
        // wrapper1 is tried before wrapper2. For
        // "<cteProc><CTe>…</CTe><protCTe>…</protCTe></cteProc><cteProc>…", the piece ends after
        // the first "</cteProc>" because the next "<infCte" comes later.
        for (const QString& wrapper : {tipo->wrapper1, tipo->wrapper2}) {
            const qsizetype w = texto.indexOf(wrapper, fim);
            if (w >= 0 && (proximo < 0 || w < proximo)) {
                fim = w + wrapper.size();
                break;
            }
        }
        QString parte = texto.left(fim);
        // Text before the first '<' of a piece is dropped; a piece with no '<' at all is kept
        // whole.
        const qsizetype inicio = parte.indexOf(u'<');
        partes.append(inicio > 0 ? parte.mid(inicio) : parte);
        texto = texto.mid(fim);
    }
    return partes;
}

}  // namespace tarvo::cte
