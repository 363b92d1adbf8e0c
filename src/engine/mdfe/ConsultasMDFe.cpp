/*
 * Implements three MDF-e web service calls: the service status, the consultation of one manifest
 * by key, and the list of manifests not closed for a CNPJ or CPF. Each class fills the same hooks
 * of its base. LimparRetorno clears the previous answer, and DefinirURL with DefinirServicoEAction
 * picks the endpoint. DefinirDadosMsg builds the request XML and the names of the saved request
 * and response files. TratarResposta parses the result and judges success by cStat.
 */
#include "engine/comum/DocumentoFiscal.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/mdfe/LeitorMDFe.h"
#include "engine/mdfe/ServicosMDFe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::mdfe {

using webservices::DataHoraFilho;
using webservices::InteiroFilho;
using webservices::TextoFilho;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Opens a root element in the MDF-e namespace with its versao attribute; the caller appends the
// content and the closing tag.
QString abre(const QString& elemento, const QString& versao)
{
    return u'<' + elemento + QStringLiteral(" xmlns=\"") + kNamespaceMDFe + QStringLiteral("\" versao=\"") + versao +
           QStringLiteral("\">");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMDFeStatusServico

void TMDFeStatusServico::LimparRetorno()
{
    Limpa();
}

void TMDFeStatusServico::DefinirURL()
{
    DefinirURLDoServico(QStringLiteral("MDFeStatusServico"));
}

void TMDFeStatusServico::DefinirServicoEAction()
{
    DefinirServicoMDFe(QStringLiteral("MDFeStatusServico"), QStringLiteral("mdfeStatusServicoMDF"));
}

void TMDFeStatusServico::DefinirDadosMsg()
{
    DadosMsg = abre(QStringLiteral("consStatServMDFe"), VersaoServico) + QStringLiteral("<tpAmb>") + TextoAmbiente() +
               QStringLiteral("</tpAmb><xServ>STATUS</xServ></consStatServMDFe>");
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
}

bool TMDFeStatusServico::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("mdfeStatusServicoMDFResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    Le(raiz);
    // The message joins the reason and the observation with CRLF; only status 107 counts as
    // success.
    Msg = xMotivo + kCRLF + xObs;
    return cStat == 107;
}

QString TMDFeStatusServico::GerarMsgErro(const std::exception&) const
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---------------------------------------------------------------------------------------------
// TMDFeConsulta

void TMDFeConsulta::Clear()
{
    TMDFeWebService::Clear();
    chave_.clear();
}

void TMDFeConsulta::setMDFeChave(const QString& chave)
{
    const QString limpa = documento::LimpaDocumento(chave);
    // The key is cleaned before validation, so a formatted key is stored and sent as bare
    // characters; an invalid one is reported through Lancar.
    if (!documento::ChaveAcessoValida(limpa))
        Lancar(QStringLiteral("Chave \"") + chave + QStringLiteral("\" inválida."));
    chave_ = limpa;
}

void TMDFeConsulta::LimparRetorno()
{
    LimpaCabecalho();
    Protocolo.clear();
    protMDFe = {};
    procEventoMDFe.clear();
}

void TMDFeConsulta::DefinirURL()
{
    // The first two characters of the key are its UF code and choose that state's URL; an empty
    // key gives 0.
    DefinirURLDoServico(QStringLiteral("MDFeConsultaProtocolo"), chave_.left(2).toInt());
}

void TMDFeConsulta::DefinirServicoEAction()
{
    DefinirServicoMDFe(QStringLiteral("MDFeConsulta"), QStringLiteral("mdfeConsultaMDF"));
}

void TMDFeConsulta::DefinirDadosMsg()
{
    DadosMsg = abre(QStringLiteral("consSitMDFe"), VersaoServico) + QStringLiteral("<tpAmb>") + TextoAmbiente() +
               QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chMDFe>") + chave_ +
               QStringLiteral("</chMDFe></consSitMDFe>");
    ArqEnv = QStringLiteral("ped-sit");
    ArqResp = QStringLiteral("sit");
}

bool TMDFeConsulta::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("mdfeConsultaMDFResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    LeCabecalho(raiz);
    Msg = xMotivo;
    QString protXml;
    // The protocol is kept both parsed and as serialized XML; the XML is what AplicarProtocolo
    // receives below.
    if (xmlNodePtr prot = xml::Filho(raiz, "protMDFe")) {
        protXml = xml::SerializaComNamespaces(prot);
        protMDFe = LeProtocoloMDFe(protXml);
        Protocolo = protMDFe.nProt;
    }
    for (xmlNodePtr no : xml::Filhos(raiz, "procEventoMDFe")) {
        TEventoMDFe leitor;
        const QString texto = xml::SerializaComNamespaces(no);
        // Each procEventoMDFe gets a fresh reader, and only its first item is kept.
        try {
            leitor.LerXMLString(texto);
            procEventoMDFe << leitor.Items(0);
        } catch (const EFiscException&) {
            eventos::TItemEvento desconhecido;  // an event the reader does not know keeps its text only
            desconhecido.RetInfEvento.XML = texto;
            procEventoMDFe << desconhecido;
        }
    }
    // Status 100, 101 or 132 counts as success; applying the protocol below does not depend on
    // this result.
    const bool resultado = cStat == 100 || cStat == 101 || cStat == 132;
    TManifesto* m = fisc_.DocumentoDaChave(chave_);
    // Applied only when a manifest with this key is loaded, it is not yet processed, and the
    // answer carried a protocol number. The answer's version is preferred, else the service
    // version.
    if (m && !protMDFe.nProt.isEmpty() && !m->Processado())
        fisc_.AplicarProtocolo(*m, protXml, versao.isEmpty() ? VersaoServico : versao);
    return resultado;
}

// ---------------------------------------------------------------------------------------------
// TMDFeConsNaoEnc

void TMDFeConsNaoEnc::LimparRetorno()
{
    LimpaCabecalho();
    InfMDFe.clear();
}

void TMDFeConsNaoEnc::DefinirURL()
{
    DefinirURLDoServico(QStringLiteral("MDFeConsNaoEnc"));
}

void TMDFeConsNaoEnc::DefinirServicoEAction()
{
    DefinirServicoMDFe(QStringLiteral("MDFeConsNaoEnc"), QStringLiteral("mdfeConsNaoEnc"));
}

void TMDFeConsNaoEnc::DefinirDadosMsg()
{
    // An 11-character cleaned document is sent as CPF; any other length is sent as CNPJ.
    const QString doc = documento::LimpaDocumento(CNPJCPF);
    const QString tag = doc.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    DadosMsg = abre(QStringLiteral("consMDFeNaoEnc"), VersaoServico) + QStringLiteral("<tpAmb>") + TextoAmbiente() +
               QStringLiteral("</tpAmb><xServ>CONSULTAR NÃO ENCERRADOS</xServ><") + tag + u'>' + doc +
               QStringLiteral("</") + tag + QStringLiteral("></consMDFeNaoEnc>");
    ArqEnv = QStringLiteral("ped-cons");
    ArqResp = QStringLiteral("cons");
}

bool TMDFeConsNaoEnc::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("mdfeConsNaoEncResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    LeCabecalho(raiz);
    Msg = xMotivo;
    for (xmlNodePtr inf : xml::Filhos(raiz, "infMDFe"))
        InfMDFe << TInfMDFeNaoEnc{TextoFilho(inf, "chMDFe"), TextoFilho(inf, "nProt")};
    // Each infMDFe becomes a key and protocol pair in InfMDFe, in document order. Both 111 and 112
    // count as success.
    return cStat == 111 || cStat == 112;
}

}  // namespace tarvo::mdfe
