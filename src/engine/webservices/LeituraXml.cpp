/*
 * Readers for libxml2 nodes that turn missing or empty children into empty, zero or default
 * values. There are also string-level helpers that cut an element out of XML text, add a
 * namespace, strip declarations and wrap a signed document with its protocol. The services use
 * them to read replies and build proc documents.
 */
#include "engine/webservices/LeituraXml.h"

#include "engine/cte/EscritorCTe.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::webservices {

QString TextoFilho(xmlNodePtr pai, const char* nome)
{
    // A null parent gives an empty string; the child's text is always trimmed.
    return pai ? xml::Texto(xml::Filho(pai, nome)).trimmed() : QString();
}

int InteiroFilho(xmlNodePtr pai, const char* nome)
{
    return TextoFilho(pai, nome).toInt();
}

QDateTime DataHoraFilho(xmlNodePtr pai, const char* nome)
{
    const QString texto = TextoFilho(pai, nome);
    // Empty text gives a null QDateTime; any other text that is not ISO formatted gives an invalid
    // one.
    return texto.isEmpty() ? QDateTime() : QDateTime::fromString(texto, Qt::ISODate);
}

TFiscTipoAmbiente AmbienteFilho(xmlNodePtr pai, const char* nome)
{
    // Only the exact text "1" means production; anything else, including an absent child, means
    // homologação.
    return TextoFilho(pai, nome) == u"1" ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
}

cte::TProcCTe LeProtocoloCTe(const QString& protCTe)
{
    cte::TProcCTe p;
    xml::DocumentoXml doc;
    QString erro;
    // A parse failure or a missing infProt returns a default protocol without any error.
    if (!doc.Carregar(protCTe.toUtf8(), erro))
        return p;
    xmlNodePtr inf = xml::Procura(doc.raiz(), "infProt");
    if (!inf)
        return p;
    p.tpAmb = AmbienteFilho(inf);
    p.verAplic = TextoFilho(inf, "verAplic");
    p.chCTe = TextoFilho(inf, "chCTe");
    p.dhRecbto = DataHoraFilho(inf, "dhRecbto");
    p.nProt = TextoFilho(inf, "nProt");
    p.digVal = TextoFilho(inf, "digVal");
    p.cStat = InteiroFilho(inf, "cStat");
    p.xMotivo = TextoFilho(inf, "xMotivo");
    return p;
}

// This works on the raw text, not on parsed XML. The opening tag must be "<" + elemento followed
// by a space, '>', '/' or whitespace, so "prot" skips "<protCTe". The cut ends at the first
// closing tag found after the start.
QString CortaElemento(const QString& xml, const QString& elemento)
{
    const QString abre = u'<' + elemento;
    qsizetype inicio = 0;
    for (;;) {
        inicio = xml.indexOf(abre, inicio);
        if (inicio < 0)
            return {};
        const qsizetype depois = inicio + abre.size();
        // A match at the very end of the text is not accepted, and the search carries on after it.
        if (depois < xml.size() &&
            (xml.at(depois) == u' ' || xml.at(depois) == u'>' || xml.at(depois) == u'/' || xml.at(depois).isSpace()))
            break;
        inicio = depois;
    }
    const QString fecha = QStringLiteral("</") + elemento + u'>';
    const qsizetype fim = xml.indexOf(fecha, inicio);
    if (fim < 0)
        return {};
    return xml.mid(inicio, fim + fecha.size() - inicio);
}

QString ElementoComNamespace(const QString& elemento, const QString& nome, const QString& ns)
{
    const qsizetype fimTag = elemento.indexOf(u'>');
    // Text that is empty, has no '>', or already has xmlns= in its opening tag is returned
    // unchanged.
    if (elemento.isEmpty() || fimTag < 0 || elemento.left(fimTag).contains(QStringLiteral("xmlns=")))
        return elemento;
    // This assumes the text starts with "<" + nome; for example, nome "infEvento" inserts the
    // namespace at index 10, right after the tag name.
    const qsizetype depoisDoNome = 1 + nome.size();
    return elemento.left(depoisDoNome) + QStringLiteral(" xmlns=\"") + ns + u'"' + elemento.mid(depoisDoNome);
}

QString SemDeclaracao(const QString& xml)
{
    QString texto = xml.trimmed();
    // Everything up to the first "?>" is dropped along with the declaration.
    if (texto.startsWith(QStringLiteral("<?xml")))
        texto = texto.mid(texto.indexOf(QStringLiteral("?>")) + 2).trimmed();
    return texto;
}

QString MontaProcessado(const QString& elementoDocumento, const QString& documentoAssinado, const QString& protCTe,
                        const QString& versao)
{
    // The wrapper follows the document's root name: CTeOS, GTVe and CTeSimp have their own
    // wrappers, and any other name uses cteProc.
    QString envoltorio = QStringLiteral("cteProc");
    if (elementoDocumento == u"CTeOS")
        envoltorio = QStringLiteral("cteOSProc");
    if (elementoDocumento == u"GTVe")
        envoltorio = QStringLiteral("GTVeProc");
    if (elementoDocumento == u"CTeSimp")
        envoltorio = QStringLiteral("cteSimpProc");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + envoltorio + QStringLiteral(" xmlns=\"") +
           cte::kNamespaceCTe + QStringLiteral("\" versao=\"") + versao + QStringLiteral("\">") +
           SemDeclaracao(documentoAssinado) + SemDeclaracao(protCTe) + QStringLiteral("</") + envoltorio + u'>';
}

}  // namespace tarvo::webservices
