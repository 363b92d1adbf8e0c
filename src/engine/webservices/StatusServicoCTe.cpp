/*
 * Implements the CT-e status-service query as hooks of the generic web-service cycle. Executar
 * calls these hooks in order: URL from the service table, WSDL and action names, the consStatServ
 * message, then reply parsing and the log summary. VersaoAte3 switches between the older layout
 * and the newer one. The older layout has the cteCabecMsg SOAP header, no cUF in the body and the
 * "Cte" spelling; the newer one has no header, cUF in the body and the V4 WSDL. Le fills the
 * parsed fields from the reply root, and LimparRetorno clears them before each run.
 */
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::webservices {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
}

// Clear calls this at the start of every run, so fields from an earlier reply are never carried
// into a new one.
void TCTeStatusServico::LimparRetorno()
{
    Limpa();
}

void TCTeStatusServico::DefinirURL()
{
    DefinirURLDoServico(QStringLiteral("CTeStatusServico"));
}

void TCTeStatusServico::DefinirServicoEAction()
{
    // An empty HeaderElement makes DefinirEnvelopeSoap leave out the SOAP header; cUFCabecalho
    // fixes the header's UF to this service's own code instead of the configured one.
    HeaderElement = VersaoAte3() ? QStringLiteral("cteCabecMsg") : QString();
    cUFCabecalho = CodigoUF();
    DefinirServicoPadrao(VersaoAte3() ? QStringLiteral("CteStatusServico") : QStringLiteral("CTeStatusServicoV4"),
                         QStringLiteral("cteStatusServicoCT"));
}

void TCTeStatusServico::DefinirDadosMsg()
{
    const bool antigo = VersaoAte3();
    const QString elemento = antigo ? QStringLiteral("consStatServCte") : QStringLiteral("consStatServCTe");
    const TFiscTipoAmbiente ambiente = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    // Newer layout traced: <consStatServCTe xmlns="<namespace>"
    // versao="<VersaoServico>"><tpAmb>…</tpAmb><cUF>N</cUF><xServ>STATUS</xServ></consStatServCTe>;
    // the older layout drops the cUF element and spells the root consStatServCte.
    DadosMsg = u'<' + elemento + QStringLiteral(" xmlns=\"") + componente_.NamespaceURI() +
               QStringLiteral("\" versao=\"") + VersaoServico + QStringLiteral("\"><tpAmb>") +
               TipoAmbienteToStr(ambiente) + QStringLiteral("</tpAmb>") +
               (antigo ? QString() : QStringLiteral("<cUF>") + QString::number(CodigoUF()) + QStringLiteral("</cUF>")) +
               QStringLiteral("<xServ>STATUS</xServ></") + elemento + u'>';
    // These become the suffixes of the saved files, "<prefix>-ped-sta.xml" and "<prefix>-sta.xml",
    // where the prefix is the send timestamp set in SalvarEnvio.
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
}

bool TCTeStatusServico::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("cteStatusServicoCTResult")});
    // The root "retConsStatServCte" of the older layouts is read as "retConsStatServCTe".
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    Le(raiz);
    Msg = xMotivo + kCRLF + xObs;
    TWebServicesConf& conf = componente_.ConfWebServices;
    // TMed is read from the reply and multiplied by 1000, so with the adjustment enabled a TMed of
    // 3 sets the result wait to 3000.
    if (conf.AjustaAguardaConsultaRet)
        conf.AguardarConsultaRet = TMed * 1000;
    // Only cStat 107 or 113 make Executar report success; any other code still returns normally
    // with all fields read.
    return cStat == 107 || cStat == 113;
}

QString TCTeStatusServico::GerarMsgLog() const
{
    return QStringLiteral(
               "Versão Layout: %1\r\n Ambiente: %2\r\n Versão Aplicativo: %3\r\n Status Código: %4\r\n "
               "Status Descrição: %5\r\n UF: %6\r\n Recebimento: %7\r\n Tempo Médio: %8\r\n Retorno: %9\r\n "
               "Observação: %10")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, QString::number(cUF),
             dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), QString::number(TMed),
             dhRetorno.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), xObs);
}

QString TCTeStatusServico::GerarMsgErro(const std::exception&) const
{
    // The exception is ignored here: every unexpected failure gets this fixed text, and
    // GerarException appends the exception's own message after a CRLF.
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace tarvo::webservices
