/*
 * Sends one signed manifest to the synchronous reception service and applies the authorization it
 * returns. DefinirURL and DefinirServicoEAction pick the MDFeRecepcaoSinc endpoint and operation.
 * DefinirDadosMsg compresses the first manifest into the message. TratarResposta reads the header
 * and the protocol, then hands an authorized protocol to TFiscMDFeServicos::AplicarProtocolo.
 */
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/mdfe/ServicosMDFe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"

namespace tarvo::mdfe {

namespace {

// The authorities' limit of the reception message (the compressed, Base64 text).
constexpr qsizetype kLimiteMensagem = 2097152;

}  // namespace

void TMDFeRecepcao::LimparRetorno()
{
    LimpaCabecalho();
    Protocolo.clear();
}

void TMDFeRecepcao::DefinirURL()
{
    DefinirURLDoServico(QStringLiteral("MDFeRecepcaoSinc"));
}

void TMDFeRecepcao::DefinirServicoEAction()
{
    DefinirServicoMDFe(QStringLiteral("MDFeRecepcaoSinc"), QStringLiteral("mdfeRecepcao"));
}

void TMDFeRecepcao::DefinirDadosMsg()
{
    // Only the first manifest is sent. TFiscMDFeServicos::Enviar refuses any count other than one
    // before executing this service.
    TManifesto& m = fisc_.Fisc.Manifestos.Items(0);
    // The signed XML is used when present. Its MDFe element is cut out and given the MDF-e
    // namespace, and that text is the one saved as the sent file.
    MsgParaSalvar = webservices::ElementoComNamespace(
        webservices::CortaElemento(m.Assinado() ? m.XMLAssinado() : m.XMLOriginal(), QStringLiteral("MDFe")),
        QStringLiteral("MDFe"), kNamespaceMDFe);
    DadosMsg = QString::fromLatin1(webservices::CompactaGZip(MsgParaSalvar.toUtf8()).toBase64());
    // Example: 3000000 characters report 3000000/1024 + 1 = 2929 + 1 = 2930 Kbytes.
    if (DadosMsg.size() > kLimiteMensagem)
        Lancar(QStringLiteral("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: ") +
               QString::number(DadosMsg.size() / 1024 + 1) + QStringLiteral(" Kbytes"));
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("pro-lot");
}

bool TMDFeRecepcao::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("mdfeRecepcaoResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    LeCabecalho(raiz);
    // The protocol's status, when there is one, is the result.
    xmlNodePtr prot = xml::Filho(raiz, "protMDFe");
    xmlNodePtr infProt = prot ? xml::Filho(prot, "infProt") : nullptr;
    if (infProt) {
        const int cStatProt = webservices::InteiroFilho(infProt, "cStat");
        // A protocol without a positive cStat leaves the header's status and reason as the result.
        if (cStatProt > 0) {
            cStat = cStatProt;
            xMotivo = webservices::TextoFilho(infProt, "xMotivo");
        }
        Protocolo = webservices::TextoFilho(infProt, "nProt");
        dhRecbto = webservices::DataHoraFilho(infProt, "dhRecbto");
    }
    Msg = xMotivo;
    const bool autorizado = cStat == 100;
    // The protocol's key must match a loaded manifest. Raising otherwise keeps the protocol from
    // being attached to a different document.
    if (autorizado && infProt) {
        TManifesto* m = fisc_.DocumentoDaChave(webservices::TextoFilho(infProt, "chMDFe"));
        if (!m)
            Lancar(QStringLiteral("O protocolo recebido é de outro manifesto: ") +
                   webservices::TextoFilho(infProt, "chMDFe"));
        // When the reply has no version, the service version is used for mdfeProc.
        fisc_.AplicarProtocolo(*m, xml::SerializaComNamespaces(prot), versao.isEmpty() ? VersaoServico : versao);
    }
    return autorizado;
}

}  // namespace tarvo::mdfe
