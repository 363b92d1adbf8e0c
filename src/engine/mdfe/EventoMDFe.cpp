/*
 * Writes and reads the MDF-e event messages (closure, cancellation and driver inclusion) on the
 * engine's shared CT-e event model, with each item's chCTe holding the manifest key. TEventoMDFe
 * keeps its items in a deque. GerarXML fills any missing fields, builds each Id and writes one
 * eventoMDFe per item, with escreveGrupo writing the type-specific group. LerXMLString goes the
 * other way: it appends one item read from a proc, bare or reply document, using leInfEvento for
 * the request and LeRetInfEventoMDFe for the reply. MontaProcEventoMDFe wraps a signed event and
 * the reply's infEvento into the stored procEventoMDFe.
 */
#include "engine/mdfe/EventoMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/GeradorXml.h"

namespace tarvo::mdfe {

using eventos::TFiscTipoEvento;
using xml::TFiscTipoCampo;

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Writes the group element inside detEvento, whose name comes from GrupoEventoMDFe. A type with no
// group throws before anything is opened, so the generator never holds a half-written group.
void escreveGrupo(xml::GeradorXml& g, const eventos::TInfEvento& inf)
{
    const eventos::TDetEvento& det = inf.detEvento;
    const QString grupo = GrupoEventoMDFe(inf.tpEvento);
    if (grupo.isEmpty())
        throw EFiscException(QStringLiteral("Evento não suportado pelo gerador do MDF-e: ") +
                             eventos::TipoEventoToStr(inf.tpEvento) + QStringLiteral(" - ") +
                             eventos::DescricaoEvento(inf.tpEvento));
    g.Abre(grupo);
    g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP02"), QStringLiteral("descEvento"), 5, 20, 1, det.descEvento,
            QStringLiteral("Descrição do Evento"));
    // GrupoEventoMDFe returns a non-empty name for only three types, and the empty case has
    // already thrown. So the default branch is reached only for driver inclusion.
    switch (inf.tpEvento) {
        case TFiscTipoEvento::teEncerramento:
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP03"), QStringLiteral("nProt"), 15, 15, 1, det.nProt,
                    QStringLiteral("Protocolo de autorização do MDF-e"));
            g.Gerar(TFiscTipoCampo::tcDat, QStringLiteral("#EP04"), QStringLiteral("dtEnc"), 10, 10, 1, det.dtEnc,
                    QStringLiteral("Data do encerramento"));
            g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP05"), QStringLiteral("cUF"), 2, 2, 1, det.cUF,
                    QStringLiteral("UF do encerramento"));
            g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP06"), QStringLiteral("cMun"), 7, 7, 1, det.cMun,
                    QStringLiteral("Município do encerramento"));
            // The element is written only when the flag is set, and its value is always "1"; a
            // false flag leaves it out rather than writing "0".
            if (det.indEncPorTerceiro)
                g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP07"), QStringLiteral("indEncPorTerceiro"), 1, 1, 1,
                        QStringLiteral("1"), QStringLiteral("Encerramento por terceiro"));
            break;
        case TFiscTipoEvento::teCancelamento:
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP03"), QStringLiteral("nProt"), 15, 15, 1, det.nProt,
                    QStringLiteral("Protocolo de autorização do MDF-e"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP04"), QStringLiteral("xJust"), 15, 255, 1, det.xJust,
                    QStringLiteral("Justificativa do cancelamento"));
            break;
        default:  // driver inclusion
            g.Abre(QStringLiteral("condutor"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP03"), QStringLiteral("xNome"), 2, 60, 1,
                    det.condutor.xNome, QStringLiteral("Nome do condutor"));
            // The CPF is cleaned of punctuation before the fixed length of 11 is applied.
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP04"), QStringLiteral("CPF"), 11, 11, 1,
                    documento::LimpaDocumento(det.condutor.CPF), QStringLiteral("CPF do condutor"));
            g.Fecha(QStringLiteral("condutor"));
            break;
    }
    g.Fecha(grupo);
}

// Fills a TInfEvento from an eventoMDFe's infEvento, reading the manifest key into chCTe. If
// detEvento or the group for the read type is missing, detEvento is left as it was, and only the
// header fields are filled.
void leInfEvento(xmlNodePtr no, eventos::TInfEvento& inf)
{
    using namespace xml;
    inf.Id = Atributo(no, "Id");
    inf.cOrgao = Texto(Filho(no, "cOrgao")).toInt();
    // Only the text "1" maps to production; any other value, including a missing element, maps to
    // homologation.
    inf.tpAmb = Texto(Filho(no, "tpAmb")) == u"1" ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    inf.CNPJ = Texto(Filho(no, "CNPJ"));
    // The author goes in the CNPJ field whether it was written as CNPJ or CPF.
    if (inf.CNPJ.isEmpty())
        inf.CNPJ = Texto(Filho(no, "CPF"));
    inf.chCTe = Texto(Filho(no, "chMDFe"));
    inf.dhEvento = QDateTime::fromString(Texto(Filho(no, "dhEvento")).trimmed(), Qt::ISODate);
    bool ok = false;
    inf.tpEvento = eventos::StrToTipoEvento(ok, Texto(Filho(no, "tpEvento")));
    inf.nSeqEvento = Texto(Filho(no, "nSeqEvento")).toInt();
    xmlNodePtr det = Filho(no, "detEvento");
    inf.versaoEvento = Atributo(det, "versaoEvento");
    // The group is looked up by the name GrupoEventoMDFe gives for the type just read, so the type
    // must be parsed before this line.
    xmlNodePtr grupo = det ? Procura(det, GrupoEventoMDFe(inf.tpEvento).toUtf8().constData()) : nullptr;
    if (!grupo)
        return;
    eventos::TDetEvento& d = inf.detEvento;
    d.descEvento = Texto(Filho(grupo, "descEvento"));
    d.nProt = Texto(Filho(grupo, "nProt"));
    d.xJust = Texto(Filho(grupo, "xJust"));
    d.dtEnc = QDate::fromString(Texto(Filho(grupo, "dtEnc")), Qt::ISODate);
    d.cUF = Texto(Filho(grupo, "cUF")).toInt();
    d.cMun = Texto(Filho(grupo, "cMun")).toInt();
    d.indEncPorTerceiro = Texto(Filho(grupo, "indEncPorTerceiro")) == u"1";
    if (xmlNodePtr c = Filho(grupo, "condutor"))
        d.condutor = {Texto(Filho(c, "xNome")), Texto(Filho(c, "CPF"))};
}

}  // namespace

QString GrupoEventoMDFe(TFiscTipoEvento tipo)
{
    switch (tipo) {
        case TFiscTipoEvento::teEncerramento:
            return QStringLiteral("evEncMDFe");
        case TFiscTipoEvento::teCancelamento:
            return QStringLiteral("evCancMDFe");
        case TFiscTipoEvento::teInclusaoCondutor:
            return QStringLiteral("evIncCondutorMDFe");
        default:
            return {};
    }
}

void LeRetInfEventoMDFe(xmlNodePtr no, eventos::TRetInfEvento& r)
{
    eventos::LeRetInfEvento(no, r);
    r.chCTe = xml::Texto(xml::Filho(no, "chMDFe"));
}

QString MontaProcEventoMDFe(const QString& eventoAssinado, const QString& infEventoRetorno, const QString& versao)
{
    QString evento = eventoAssinado.trimmed();
    // Drops a leading XML declaration by cutting after the first "?>". For example, "<?xml
    // version=\"1.0\"?><eventoMDFe>…" becomes "<eventoMDFe>…", so that the wrapper's own
    // declaration is the only one.
    if (evento.startsWith(QStringLiteral("<?xml")))
        evento = evento.mid(evento.indexOf(QStringLiteral("?>")) + 2);
    return kDeclaracao + QStringLiteral("<procEventoMDFe xmlns=\"") + kNamespaceMDFe + QStringLiteral("\" versao=\"") +
           versao + QStringLiteral("\">") + evento + QStringLiteral("<retEventoMDFe versao=\"") + versao +
           QStringLiteral("\">") + infEventoRetorno + QStringLiteral("</retEventoMDFe></procEventoMDFe>");
}

void TEventoMDFe::Clear()
{
    itens_.clear();
    XmlEnvio.clear();
    Alertas.clear();
}

// Items live in a deque, so references returned here stay valid when later items are added.
eventos::TItemEvento& TEventoMDFe::Add()
{
    return itens_.emplace_back();
}

QStringList TEventoMDFe::GerarXML(const eventos::OpcoesEvento& opcoes)
{
    QStringList gerados;
    // Alerts are cleared once, before the loop, so after the call they hold the alerts of every
    // item generated.
    Alertas.clear();
    for (eventos::TItemEvento& item : itens_) {
        eventos::TInfEvento& inf = item.InfEvento;
        const QString chave = documento::LimpaDocumento(inf.chCTe);
        // The first two digits of the cleaned key are the UF code. They give the UF for the time
        // zone and, when cOrgao is 0, the receiving body. For example, a key starting "35" gives
        // cOrgao 35.
        const QString uf = uf::SiglaUF(chave.left(2).toInt());
        // The item is changed in place: the cleaned key, defaulted fields and Id stay in it after
        // generation.
        inf.chCTe = chave;
        if (inf.cOrgao == 0)
            inf.cOrgao = chave.left(2).toInt();
        if (!inf.dhEvento.isValid())
            inf.dhEvento = eventos::AgoraNoFuso(opcoes.fuso, uf);
        if (inf.detEvento.descEvento.isEmpty())
            inf.detEvento.descEvento = eventos::DescricaoEvento(inf.tpEvento);
        inf.Id = eventos::IdEvento(inf.tpEvento, chave, inf.nSeqEvento, opcoes.versao);

        xml::GeradorXml g;
        if (!opcoes.formatoAlerta.isEmpty())
            g.Opcoes.FormatoAlerta = opcoes.formatoAlerta;
        g.Opcoes.RetirarAcentos = opcoes.retirarAcentos;
        g.Opcoes.RetirarEspacos = opcoes.retirarEspacos;
        g.Opcoes.QuebraLinha = opcoes.quebraLinha;
        g.Abre(QStringLiteral("eventoMDFe"),
               QStringLiteral(" xmlns=\"") + kNamespaceMDFe + QStringLiteral("\" versao=\"") + opcoes.versao + u'"');
        g.Abre(QStringLiteral("infEvento"), QStringLiteral(" Id=\"") + inf.Id + u'"');
        g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP04"), QStringLiteral("cOrgao"), 1, 2, 1, inf.cOrgao,
                QStringLiteral("Código do órgão de recepção do Evento"));
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP05"), QStringLiteral("tpAmb"), 1, 1, 1,
                TipoAmbienteToStr(inf.tpAmb), QStringLiteral("Identificação do Ambiente"));
        const QString autor = documento::LimpaDocumento(inf.CNPJ);
        // An author of 11 digits is written as CPF with a length of 11; any other length is
        // written as CNPJ with a length of 14.
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP06"),
                autor.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), autor.size() == 11 ? 11 : 14,
                autor.size() == 11 ? 11 : 14, 1, autor, QStringLiteral("Autor"));
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP08"), QStringLiteral("chMDFe"), 44, 44, 1, chave,
                QStringLiteral("Chave de Acesso do MDF-e vinculado ao evento"));
        // An invalid key only adds an alert, so the XML is still produced.
        if (!documento::ChaveAcessoValida(chave))
            g.Alerta(QStringLiteral("#EP08"), QStringLiteral("chMDFe"), QStringLiteral("Chave de Acesso"),
                     QStringLiteral("Chave de MDF-e inválida"));
        // The timestamp has 19 characters ("2024-05-10T14:30:00") and the offset has 6 (such as
        // "-03:00"), which fills the fixed length of 25.
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP09"), QStringLiteral("dhEvento"), 25, 25, 1,
                inf.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                    cte::OffsetFuso(opcoes.fuso, uf, inf.dhEvento),
                QStringLiteral("Data e Hora do Evento"), false);
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP10"), QStringLiteral("tpEvento"), 6, 6, 1,
                eventos::TipoEventoToStr(inf.tpEvento), QStringLiteral("Tipo do Evento"));
        g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP11"), QStringLiteral("nSeqEvento"), 1, 3, 1, inf.nSeqEvento,
                QStringLiteral("Sequencial do evento"));
        g.Abre(QStringLiteral("detEvento"), QStringLiteral(" versaoEvento=\"") + opcoes.versao + u'"');
        escreveGrupo(g, inf);
        g.Fecha(QStringLiteral("detEvento"));
        g.Fecha(QStringLiteral("infEvento"));
        g.Fecha(QStringLiteral("eventoMDFe"));
        gerados << g.Xml();
        Alertas << g.ListaDeAlertas();
    }
    // XmlEnvio is the events concatenated with no separator, in item order.
    XmlEnvio = gerados.join(QString());
    return gerados;
}

// Each call appends one item and never clears the existing ones. A file that has neither
// eventoMDFe nor retEventoMDFe throws and names the root element it found.
void TEventoMDFe::LerXMLString(const QString& texto)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(texto.toUtf8(), erro))
        throw EFiscException(erro);
    xmlNodePtr raiz = doc.raiz();
    const QString nome = xml::NomeLocal(raiz);
    xmlNodePtr evento = xml::Procura(raiz, "eventoMDFe");
    xmlNodePtr retorno = xml::Procura(raiz, "retEventoMDFe");
    if (!evento && !retorno)
        throw EFiscException(QStringLiteral("Arquivo de evento inválido: esperado procEventoMDFe, eventoMDFe ou "
                                            "retEventoMDFe, encontrado ") +
                             nome);
    eventos::TItemEvento& item = Add();
    if (evento) {
        if (xmlNodePtr inf = xml::Filho(evento, "infEvento"))
            leInfEvento(inf, item.InfEvento);
        // The signed event is kept serialized with its namespaces, so it can later be wrapped
        // again by MontaProcEventoMDFe.
        item.XmlAssinado = xml::SerializaComNamespaces(evento);
    }
    if (retorno)
        if (xmlNodePtr inf = xml::Filho(retorno, "infEvento"))
            LeRetInfEventoMDFe(inf, item.RetInfEvento);
    // Only a full procEventoMDFe keeps the whole input text as the registration XML. A bare event
    // or reply leaves that field empty.
    if (nome == u"procEventoMDFe")
        item.RetInfEvento.XML = texto;
}

}  // namespace tarvo::mdfe
