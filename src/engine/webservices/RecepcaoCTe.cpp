/*
 * Sends the loaded CT-e documents to the authority and, for the older batch layout, polls the
 * receipt until the lot is processed. TCTeRecepcao picks the service from the first document's
 * kind and layout. It sends either one gzip-compressed, base64-encoded document (synchronous) or
 * an enviCTe lot of up to 50, and reads the receipt or the inline protocol from the reply.
 * TCTeRetRecepcao takes that Recibo, repeats consReciCTe while the reply says 105, then matches
 * each protCTe to a loaded document by key. It applies the confirmed protocols through
 * TFiscCTeServicos::AplicarProtocolo. Both services keep their request data and reply fields on
 * the object between the Definir* steps and TratarResposta.
 */
#include "engine/cte/EscritorCTe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/DocumentoXml.h"

#include <QThread>

namespace tarvo::webservices {

namespace {

// Line separator of the "not confirmed" list that TratarRecibo appends to Msg.
const QString kCRLF = QStringLiteral("\r\n");

// Parses a reply body; a body that is not XML is no reply.
xmlNodePtr CarregaCorpo(xml::DocumentoXml& doc, const QString& corpo)
{
    // The parse error text is discarded: a caller only sees the null root and raises the generic
    // no-reply error.
    QString erro;
    return doc.Carregar(corpo.toUtf8(), erro) ? doc.raiz() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCTeRecepcao

void TCTeRecepcao::Clear()
{
    TCTeWebService::Clear();
    // Sincrono goes back to true, so a caller wanting the batch service must set it after Clear,
    // as Enviar does.
    Lote = 0;
    Sincrono = true;
}

void TCTeRecepcao::LimparRetorno()
{
    // Clears the reply header and the fields TratarResposta fills; Lote and Sincrono are request
    // settings and survive.
    LimpaCabecalho();
    Recibo.clear();
    TMed = 0;
    Protocolo.clear();
}

QString TCTeRecepcao::ElementoDocumento() const
{
    // The first document decides the kind of the whole send; with no document the plain "CTe"
    // element is assumed.
    cte::TConhecimentos& docs = fisc_.Fisc.Conhecimentos;
    return docs.Count() > 0 ? cte::ElementoDocumento(docs.Items(0).CTe) : QStringLiteral("CTe");
}

QString TCTeRecepcao::NomeClasse() const
{
    // Gives a distinct class name for each document kind, so logs and errors tell the CT-e OS,
    // GTV-e and simplified services apart.
    const QString elemento = ElementoDocumento();
    if (elemento == u"CTeOS")
        return QStringLiteral("TCTeRecepcaoOS");
    if (elemento == u"GTVe")
        return QStringLiteral("TCTeRecepcaoGTVe");
    if (elemento == u"CTeSimp")
        return QStringLiteral("TCTeRecepcaoSimp");
    return QStringLiteral("TCTeRecepcao");
}

void TCTeRecepcao::DefinirURL()
{
    // From layout 4.00 the batch service no longer exists, so a caller's Sincrono = false is
    // overridden here.
    if (VersaoPedida() >= 3.99)
        Sincrono = true;
    // The CT-e OS, GTV-e and simplified kinds each have a single service, so Sincrono only selects
    // between the two plain CT-e entries of the service table.
    const QString elemento = ElementoDocumento();
    if (elemento == u"CTeOS")
        servicoTabela_ = QStringLiteral("CTeRecepcaoOS");
    else if (elemento == u"GTVe")
        servicoTabela_ = QStringLiteral("CTeRecepcaoGTVe");
    else if (elemento == u"CTeSimp")
        servicoTabela_ = QStringLiteral("CTeRecepcaoSimp");
    else
        servicoTabela_ = Sincrono ? QStringLiteral("CTeRecepcaoSinc") : QStringLiteral("CTeRecepcao");
    // servicoTabela_ is kept because DefinirServicoEAction branches on it for the WSDL and
    // operation names.
    DefinirURLDoServico(servicoTabela_);
}

void TCTeRecepcao::DefinirServicoEAction()
{
    // Layouts below 3.99 use the older "Cte…" WSDL names and send a cteCabecMsg SOAP header; from
    // 4.00 the header is left empty.
    const bool antigo = VersaoAte3();
    QString wsdl, operacao;
    HeaderElement.clear();
    if (servicoTabela_ == u"CTeRecepcaoOS") {
        wsdl = antigo ? QStringLiteral("CteRecepcaoOS") : QStringLiteral("CTeRecepcaoOSV4");
        operacao = antigo ? QStringLiteral("cteOSRecepcao") : QStringLiteral("cteRecepcaoOS");
    } else if (servicoTabela_ == u"CTeRecepcaoGTVe") {
        wsdl = QStringLiteral("CTeRecepcaoGTVeV4");
        operacao = QStringLiteral("cteRecepcaoGTVe");
    } else if (servicoTabela_ == u"CTeRecepcaoSimp") {
        wsdl = QStringLiteral("CTeRecepcaoSimpV4");
        operacao = QStringLiteral("cteRecepcaoSimp");
    } else if (servicoTabela_ == u"CTeRecepcaoSinc") {
        wsdl = antigo ? QStringLiteral("CteRecepcaoSinc") : QStringLiteral("CTeRecepcaoSincV4");
        operacao = QStringLiteral("cteRecepcao");
    } else {
        wsdl = QStringLiteral("CteRecepcao");
        operacao = QStringLiteral("cteRecepcaoLote");
    }
    if (antigo)
        HeaderElement = QStringLiteral("cteCabecMsg");
    // The header's UF is the document's (or the configured one for the contingency authorizers),
    // as CodigoUF resolves it.
    cUFCabecalho = CodigoUF();
    DefinirServicoPadrao(wsdl, operacao);
}

void TCTeRecepcao::DefinirDadosMsg()
{
    cte::TConhecimentos& docs = fisc_.Fisc.Conhecimentos;
    const QString elemento = ElementoDocumento();
    const int n = docs.Count();
    // The synchronous message is the bare document element, with its namespace declared,
    // gzip-compressed and base64-encoded. The asynchronous one is an enviCTe lot holding every
    // loaded document as plain XML.
    if (Sincrono) {
        // Enviar already refuses more than one document for a synchronous send; this check also
        // covers callers that run Executar directly.
        if (n > 1) {
            QString nome = QStringLiteral("CT-e");
            if (elemento == u"CTeOS")
                nome = QStringLiteral("CT-e OS");
            if (elemento == u"GTVe")
                nome = QStringLiteral("GTV-e");
            if (elemento == u"CTeSimp")
                nome = QStringLiteral("CT-e Simplificado");
            Lancar(QStringLiteral("ERRO: Conjunto de %1 transmitidos (máximo de 1 %1) excedido. Quantidade atual: ")
                       .arg(nome) +
                   QString::number(n));
        }
        cte::Conhecimento& doc = docs.Items(0);
        // The uncompressed element is kept in MsgParaSalvar, so the saved request stays readable
        // even though DadosMsg is compressed.
        MsgParaSalvar =
            ElementoComNamespace(CortaElemento(doc.Assinado() ? doc.XMLAssinado() : doc.XMLOriginal(), elemento),
                                 elemento, componente_.NamespaceURI());
        DadosMsg = QString::fromLatin1(CompactaGZip(MsgParaSalvar.toUtf8()).toBase64());
    } else {
        QString lote = QStringLiteral("<enviCTe xmlns=\"") + componente_.NamespaceURI() +
                       QStringLiteral("\" versao=\"") + VersaoServico + QStringLiteral("\"><idLote>") +
                       QString::number(Lote) + QStringLiteral("</idLote>");
        for (int i = 0; i < n; ++i) {
            cte::Conhecimento& doc = docs.Items(i);
            lote +=
                ElementoComNamespace(CortaElemento(doc.Assinado() ? doc.XMLAssinado() : doc.XMLOriginal(), elemento),
                                     elemento, componente_.NamespaceURI());
        }
        DadosMsg = lote + QStringLiteral("</enviCTe>");
    }
    // The limit counts QString characters: 512000 characters is 500 KB. For example, 600000
    // characters are reported as 600000/1024+1 = 586 Kbytes.
    if (DadosMsg.size() > 512000)
        Lancar(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
               QString::number(DadosMsg.size() / 1024 + 1) + QStringLiteral(" Kbytes"));
    // Base names of the saved request and reply files; TratarResposta renames the reply for
    // synchronous sends.
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("rec");
}

bool TCTeRecepcao::TratarResposta()
{
    // The result element name differs between services and layouts, so every known name is tried.
    RetWS = ExtrairResultado({QStringLiteral("cteRecepcaoLoteResult"), QStringLiteral("cteRecepcaoOSResult"),
                              QStringLiteral("cteOSRecepcaoResult"), QStringLiteral("cteRecepcaoOSCTResult"),
                              QStringLiteral("cteRecepcaoSincResult"), QStringLiteral("CTeRecepcaoGTVeResult"),
                              QStringLiteral("cteRecepcaoSimpResult"), QStringLiteral("cteRecepcaoResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregaCorpo(doc, RetWS);
    if (!raiz)
        LancarSemResposta();
    // Reads cStat, xMotivo, tpAmb and the other common header fields before either reply shape is
    // handled.
    LeCabecalho(raiz);
    // infRec appears only in batch replies; a synchronous reply leaves Recibo empty and TMed at 0.
    if (xmlNodePtr infRec = xml::Filho(raiz, "infRec")) {
        Recibo = TextoFilho(infRec, "nRec");
        dhRecbto = DataHoraFilho(infRec, "dhRecbto");
        TMed = InteiroFilho(infRec, "tMed");
    }
    if (!Sincrono) {
        Msg = xMotivo;
        ArqResp = QStringLiteral("rec");
        // 103 means "lot received": success here only means a receipt exists for TCTeRetRecepcao
        // to poll.
        return cStat == 103;
    }

    // A synchronous reply ("retCTe", "retCTeOS"...) is read as a situation reply: the protocol's
    // status, when it has one, is the result.
    xmlNodePtr prot = xml::Filho(raiz, "protCTe");
    xmlNodePtr infProt = prot ? xml::Filho(prot, "infProt") : nullptr;
    if (infProt) {
        const int cStatProt = InteiroFilho(infProt, "cStat");
        // A protocol without a positive cStat leaves the reply header's status in place, so the
        // header's rejection is what gets reported.
        if (cStatProt > 0) {
            cStat = cStatProt;
            xMotivo = TextoFilho(infProt, "xMotivo");
        }
        Protocolo = TextoFilho(infProt, "nProt");
        dhRecbto = DataHoraFilho(infProt, "dhRecbto");
    }
    Msg = xMotivo;
    // With no receipt the reply is saved as "pro-lot", otherwise as "pro-rec".
    ArqResp = Recibo.isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");
    const bool processado = TFiscCTeServicos::cStatProcessado(cStat);
    // Only a confirmed status (100 or 150) with a protocol present is applied. The key is looked
    // up among the loaded documents, so a protocol for an unknown key is ignored. The reply's own
    // version is preferred over the requested one.
    if (processado && infProt) {
        if (cte::Conhecimento* documento = fisc_.DocumentoDaChave(TextoFilho(infProt, "chCTe")))
            fisc_.AplicarProtocolo(*documento, XmlDoElemento(RetWS, QStringLiteral("protCTe")),
                                   versao.isEmpty() ? VersaoServico : versao);
    }
    return processado;
}

QString TCTeRecepcao::GerarMsgLog() const
{
    // Each line of the log is one reply field; chCTe is the first loaded document's key, or empty
    // when none is loaded.
    return QStringLiteral(
               "Versão Layout: %1\r\n Ambiente: %2\r\n Versão Aplicativo: %3\r\n Status Código: %4\r\n "
               "Status Descrição: %5\r\n UF: %6\r\n dhRecbto: %7\r\n chCTe: %8")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, QString::number(cUF),
             dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
             fisc_.Fisc.Conhecimentos.Count() > 0 ? fisc_.Fisc.Conhecimentos.Items(0).NumID() : QString());
}

// ---------------------------------------------------------------------------------------------
// TCTeRetRecepcao

void TCTeRetRecepcao::LimparRetorno()
{
    // Clears the reply and the protCTe list, but not chavesTocadas_: Executar needs it to undo the
    // previous run's procCTe.
    LimpaCabecalho();
    cMsg = 0;
    xMsg.clear();
    ChaveCTe.clear();
    Protocolo.clear();
    protocolos_.clear();
}

void TCTeRetRecepcao::DefinirURL()
{
    DefinirURLDoServico(QStringLiteral("CTeRetRecepcao"));
}

void TCTeRetRecepcao::DefinirServicoEAction()
{
    // The cteCabecMsg header is sent only for layouts below 3.99.
    HeaderElement = VersaoAte3() ? QStringLiteral("cteCabecMsg") : QString();
    cUFCabecalho = CodigoUF();
    DefinirServicoPadrao(QStringLiteral("CteRetRecepcao"), QStringLiteral("cteRetRecepcao"));
}

void TCTeRetRecepcao::DefinirDadosMsg()
{
    // The environment comes from producao_, which DefinirURLDoServico set in DefinirURL from the
    // first document or the configuration.
    const TFiscTipoAmbiente ambiente = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    DadosMsg = QStringLiteral("<consReciCTe xmlns=\"") + componente_.NamespaceURI() + QStringLiteral("\" versao=\"") +
               VersaoServico + QStringLiteral("\"><tpAmb>") + TipoAmbienteToStr(ambiente) +
               QStringLiteral("</tpAmb><nRec>") + Recibo + QStringLiteral("</nRec></consReciCTe>");
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
}

bool TCTeRetRecepcao::TratarResposta()
{
    // Counts each reply handled during an Executar, so after the retry loop it tells how many
    // receipt queries were made.
    ++Chamadas;
    RetWS = ExtrairResultado({QStringLiteral("cteRetRecepcaoResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregaCorpo(doc, RetWS);
    if (!raiz)
        LancarSemResposta();
    LeCabecalho(raiz);
    cMsg = InteiroFilho(raiz, "cMsg");
    xMsg = TextoFilho(raiz, "xMsg");
    Msg = xMotivo;
    // Each protCTe is serialized together with its inherited namespaces, so TratarRecibo and
    // AplicarProtocolo can parse it as a standalone element.
    protocolos_.clear();
    for (xmlNodePtr prot : xml::Filhos(raiz, "protCTe"))
        protocolos_ << SerializaComNamespaces(prot);
    // 105 means the lot is still in processing, which is what keeps Executar's retry loop going.
    return cStat == 105;
}

bool TCTeRetRecepcao::Executar()
{
    // Documents filled by a previous reply start over.
    for (const QString& chave : std::as_const(chavesTocadas_))
        if (cte::Conhecimento* doc = fisc_.DocumentoDaChave(chave))
            doc->CTe.procCTe = {};
    chavesTocadas_.clear();
    Chamadas = 0;

    TWebServicesConf& conf = componente_.ConfWebServices;
    fisc_.setStatus(TStatusFiscCTe::stCTeRetRecepcao);
    // The optional initial wait gives the authority time to process the lot before the first
    // query.
    if (conf.AguardarConsultaRet > 0)
        QThread::msleep(static_cast<unsigned long>(conf.AguardarConsultaRet));
    bool emProcessamento = TDFeWebService::Executar();
    int tentativas = 0;
    while (emProcessamento && tentativas < conf.Tentativas()) {
        // Waits at least one second between queries whatever the configured interval. The query
        // repeats until the reply leaves 105 or the configured number of extra tries runs out.
        QThread::msleep(static_cast<unsigned long>(qMax(1000, conf.IntervaloTentativas())));
        ++tentativas;
        emProcessamento = TDFeWebService::Executar();
    }
    // Only 104 (lot processed) leads to reading the protocols; a lot still in processing after the
    // last try, or any other status, reports failure.
    return cStat == 104 ? TratarRecibo() : false;
}

bool TCTeRetRecepcao::TratarRecibo()
{
    bool algumConfirmado = false;
    QString naoConfirmados;
    bool primeiro = true;
    for (const QString& prot : std::as_const(protocolos_)) {
        const cte::TProcCTe p = LeProtocoloCTe(prot);
        // The component's Msg, ChaveCTe, Protocolo and cStat reflect the first protocol of the
        // reply, replacing the lot's own status.
        if (primeiro) {
            Msg = p.xMotivo;
            ChaveCTe = p.chCTe;
            Protocolo = p.nProt;
            cStat = p.cStat;
            primeiro = false;
        }
        cte::Conhecimento* doc = fisc_.DocumentoDaChave(p.chCTe);
        // Protocols for keys not loaded in the component are skipped; they still set the header
        // fields when they come first.
        if (!doc)
            continue;
        chavesTocadas_.insert(doc->NumID());
        // Confirmed protocols rebuild and save the processed document. A rejection only records
        // the protocol's fields in procCTe, after the same digest check AplicarProtocolo makes.
        if (TFiscCTeServicos::cStatProcessado(p.cStat)) {
            fisc_.AplicarProtocolo(*doc, prot, VersaoServico);
        } else {
            const cte::TProcCTe anterior = p;
            if (fisc_.Fisc.Configuracoes.Geral.ValidarDigest && !p.digVal.isEmpty() &&
                p.digVal != doc->CTe.signature.DigestValue)
                Lancar(QStringLiteral("DigestValue do documento ") + doc->NumID() + QStringLiteral(" não confere."));
            doc->CTe.procCTe = anterior;
        }
    }
    for (int i = 0; i < fisc_.Fisc.Conhecimentos.Count(); ++i) {
        cte::Conhecimento& doc = fisc_.Fisc.Conhecimentos.Items(i);
        // The result is true when at least one loaded document is confirmed, even if others were
        // rejected. Each unconfirmed one adds a line "nCT->cStat-Msg" to the message, for example
        // "12->204-…".
        if (doc.Confirmado()) {
            algumConfirmado = true;
            continue;
        }
        naoConfirmados += QString::number(doc.CTe.ide.nCT) + QStringLiteral("->") + QString::number(doc.cStat()) +
                          u'-' + doc.Msg() + kCRLF;
    }
    if (!naoConfirmados.isEmpty())
        Msg += QStringLiteral("Conhecimento(s) não confirmados:") + kCRLF + naoConfirmados;
    return algumConfirmado;
}

QString TCTeRetRecepcao::GerarMsgLog() const
{
    // Logs the receipt number together with the reply's status and its cMsg/xMsg pair.
    return QStringLiteral("Recibo: %1\r\n Status Código: %2\r\n Status Descrição: %3\r\n cMsg: %4\r\n xMsg: %5")
        .arg(Recibo, QString::number(cStat), xMotivo, QString::number(cMsg), xMsg);
}

}  // namespace tarvo::webservices
