/*
 * Provides the shared machinery of the engine's SOAP web services. The component holds settings,
 * the security object and a service table loaded on first use, and each service object runs one
 * request/reply cycle through Executar. The cycle calls subclass hooks for URL, service/action and
 * message, then builds the SOAP envelope and saves the request. It then sends through the
 * OnTransmit event or the security object, with retries offered by OnTransmitError, and lets the
 * subclass parse the reply. Failures go to the component's log, whose tratado flag decides whether
 * they are raised or swallowed.
 */
#include "engine/webservices/TDFeWebService.h"

#include "engine/seguranca/TransporteHttp.h"
#include "engine/xml/DocumentoXml.h"

#include <QDateTime>
#include <QFile>

#include <libxml/tree.h>
#include <zlib.h>

namespace tarvo::webservices {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

}  // namespace

// Keeps only the characters QChar::isDigit accepts, in their order; an empty or digit-free text
// gives an empty string.
QString SomenteDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

QByteArray CompactaGZip(const QByteArray& dados)
{
    z_stream fluxo{};
    // windowBits 15 + 16 makes zlib write a gzip header and trailer instead of a zlib wrapper;
    // memLevel 8 is zlib's default.
    if (deflateInit2(&fluxo, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EFiscException(QStringLiteral("Erro ao compactar os dados"));
    // The buffer is sized from deflateBound plus 32 bytes of slack, so the single Z_FINISH call
    // below can end the stream in one pass.
    QByteArray saida(int(deflateBound(&fluxo, uLong(dados.size()))) + 32, Qt::Uninitialized);
    fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    fluxo.avail_in = uInt(dados.size());
    fluxo.next_out = reinterpret_cast<Bytef*>(saida.data());
    fluxo.avail_out = uInt(saida.size());
    const int r = deflate(&fluxo, Z_FINISH);
    // The output size is kept before the stream is ended; any result other than Z_STREAM_END
    // raises, and otherwise the buffer is cut to the bytes actually written.
    const auto tamanho = fluxo.total_out;
    deflateEnd(&fluxo);
    if (r != Z_STREAM_END)
        throw EFiscException(QStringLiteral("Erro ao compactar os dados"));
    saida.truncate(qsizetype(tamanho));
    return saida;
}

// Returns empty both when the text does not parse and when the element is not found, so callers
// cannot tell these two cases apart.
QString XmlDoElemento(const QString& xml, const QString& elemento)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(xml.toUtf8(), erro))
        return {};
    xmlNodePtr no = xml::Procura(doc.raiz(), elemento.toUtf8().constData());
    return no ? SerializaComNamespaces(no) : QString();
}

TComponenteDFe::TComponenteDFe(TDFeSSL& ssl, TGeralConf& geral, TWebServicesConf& webServices,
                               TCertificadosConf& certificados, TArquivosConf& arquivos)
    : SSL(ssl), Geral(geral), ConfWebServices(webServices), Certificados(certificados), Arquivos(arquivos)
{
}

const TabelaServicos& TComponenteDFe::Tabela()
{
    // After the first successful load every call returns the cached table without reading anything
    // again.
    if (tabela_.Carregada())
        return tabela_;
    const QString nome = ConfWebServices.ResourceName;
    QString texto;
    if (!ConfWebServices.Params.isEmpty()) {
        texto = ConfWebServices.Params.join(u'\n');
    } else {
        QFile arquivo(Arquivos.IniServicos);
        // A named file that does not exist falls back to the built-in resource without error; only
        // a resource that cannot be opened raises.
        if (Arquivos.IniServicos.isEmpty() || !arquivo.exists())
            arquivo.setFileName(QStringLiteral(":/servicos/") + nome + QStringLiteral(".ini"));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EFiscException(QStringLiteral("Tabela de serviços não encontrada: ") + arquivo.fileName());
        texto = QString::fromUtf8(arquivo.readAll());
    }
    tabela_.Carregar(texto, nome);
    // Params is overwritten with the loaded lines, so the settings hold the table actually in use
    // even when it came from a file.
    ConfWebServices.Params = tabela_.Linhas();
    return tabela_;
}

TDFeWebService::TDFeWebService(TComponenteDFe& componente) : componente_(componente)
{
    // Declares the xsi, xsd and soap12 prefixes; DefinirEnvelopeSoap uses SoapVersion as the
    // element prefix, so a different SoapVersion needs matching attributes here.
    EnvelopeAtributos = QStringLiteral(
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
}

// ArqEnv, ArqResp, VersaoServico, HeaderElement, BodyElement and cUFCabecalho are left untouched;
// LimparRetorno lets the subclass clear the fields it parsed.
void TDFeWebService::Clear()
{
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    DadosMsg.clear();
    MsgParaSalvar.clear();
    Envelope.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    LimparRetorno();
}

void TDFeWebService::Lancar(const QString& mensagem) const
{
    throw EFiscException(mensagem);
}

void TDFeWebService::AlterarStatus(bool) {}

void TDFeWebService::Log(const QString& mensagem)
{
    bool tratado = false;
    componente_.GerarLog(mensagem, tratado);
}

void TDFeWebService::GerarException(const QString& mensagem, const std::exception* interna)
{
    QString texto = mensagem;
    if (interna) {
        // An EFiscException contributes its mensagem() and any other exception its what(); with
        // both texts present they are joined by CRLF, outer message first.
        const auto* fiscal = dynamic_cast<const EFiscException*>(interna);
        const QString daInterna = fiscal ? fiscal->mensagem() : QString::fromUtf8(interna->what());
        texto = texto.isEmpty() ? daInterna : texto + kCRLF + daInterna;
    }
    bool tratado = false;
    componente_.GerarLog(QStringLiteral("ERRO: ") + texto, tratado);
    // Returns normally when the log marked the error handled, so a caller cannot rely on this call
    // never returning.
    if (!tratado)
        Lancar(texto);
}

void TDFeWebService::Inicializar()
{
    // The request and the reply only: what the caller set for this run (key, lot) stays.
    TDFeWebService::Clear();
    // The base Clear is called explicitly, bypassing overrides; the URL and service/action hooks
    // then run in order, and either one leaving its field empty raises.
    AlterarStatus(true);
    DefinirURL();
    if (URL.isEmpty())
        Lancar(QStringLiteral("URL não definida para: ") + NomeClasse());
    DefinirServicoEAction();
    if (Servico.isEmpty())
        Lancar(QStringLiteral("Servico não definido para: ") + NomeClasse());
    if (SoapAction.isEmpty())
        Lancar(QStringLiteral("SoapAction não definido para: ") + NomeClasse());
    // A SoapAction of "*" passes the emptiness check but is then sent as no action at all.
    if (SoapAction == QStringLiteral("*"))
        SoapAction.clear();
    // Sets the security object to use the client certificate on the HTTP connection before every
    // send.
    componente_.SSL.UseCertificateHTTP = true;
}

void TDFeWebService::LerServico(const QString& familia, const QString& uf, bool producao, const QString& servico,
                                double versao)
{
    const TabelaServicos& tabela = componente_.Tabela();
    const QString secao = TabelaServicos::NomeSecao(familia, uf, producao);
    const ServicoResolvido achado = tabela.Servico(secao, servico, versao);
    URL = achado.url;
    // An empty version from the table falls back to the requested number formatted by TextoVersao.
    VersaoServico = achado.versao.isEmpty() ? TabelaServicos::TextoVersao(versao) : achado.versao;
    // The WSDL and SoapAction overrides of the section are stored for DefinirServicoPadrao, so
    // LerServico must run before it in the same cycle.
    wsdlTabela_ = tabela.Chave(secao, QStringLiteral("WSDL"));
    soapActionTabela_ = tabela.Chave(secao, QStringLiteral("SoapAction"));
}

void TDFeWebService::DefinirServicoPadrao(const QString& nomeWsdl, const QString& operacao)
{
    // Traced with namespace <ns>, WSDL CTeStatusServicoV4 and operation cteStatusServicoCT:
    // Servico is "<ns>/wsdl/CTeStatusServicoV4" and SoapAction is
    // "<ns>/wsdl/CTeStatusServicoV4/cteStatusServicoCT".
    Servico = wsdlTabela_.isEmpty() ? componente_.NamespaceURI() + QStringLiteral("/wsdl/") + nomeWsdl : wsdlTabela_;
    SoapAction = soapActionTabela_.isEmpty() ? Servico + u'/' + operacao : soapActionTabela_;
}

void TDFeWebService::DefinirEnvelopeSoap()
{
    const QString p = SoapVersion;
    QString texto = u'<' + p + QStringLiteral(":Envelope ") + EnvelopeAtributos + u'>';
    if (!HeaderElement.isEmpty()) {
        // A UF code set by the service wins; 0 or a negative value falls back to the configured
        // UF's code.
        const int cUF = cUFCabecalho > 0 ? cUFCabecalho : componente_.ConfWebServices.UFCodigo();
        texto += u'<' + p + QStringLiteral(":Header><") + HeaderElement + QStringLiteral(" xmlns=\"") + Servico +
                 QStringLiteral("\"><cUF>") + QString::number(cUF) + QStringLiteral("</cUF><versaoDados>") +
                 VersaoServico + QStringLiteral("</versaoDados></") + HeaderElement + QStringLiteral("></") + p +
                 QStringLiteral(":Header>");
    }
    // DadosMsg is inserted as raw XML inside BodyElement, whose default namespace is Servico.
    texto += u'<' + p + QStringLiteral(":Body><") + BodyElement + QStringLiteral(" xmlns=\"") + Servico +
             QStringLiteral("\">") + DadosMsg + QStringLiteral("</") + BodyElement + QStringLiteral("></") + p +
             QStringLiteral(":Body></") + p + QStringLiteral(":Envelope>");
    Envelope = texto;
}

void TDFeWebService::EnviarDados()
{
    const TCertificadosConf& certificados = componente_.Certificados;
    TDFeSSL& ssl = componente_.SSL;
    // Expiry is checked only when some certificate source is configured and validity checking is
    // on; an empty CertificadoExpiradoEm result means not expired.
    if ((!certificados.NumeroSerie().isEmpty() || !certificados.DadosPFX().isEmpty() ||
         !certificados.ArquivoPFX().isEmpty()) &&
        certificados.VerificarValidade) {
        if (const QString expirado = ssl.CertificadoExpiradoEm(); !expirado.isEmpty())
            Lancar(QStringLiteral("Data de Validade do Certificado já expirou: ") + expirado);
    }
    const TWebServicesConf& conf = componente_.ConfWebServices;
    // Network settings are copied into the shared security object on every send, so configuration
    // changes take effect at the next call.
    ssl.TimeOut = conf.TimeOut;
    ssl.TimeOutPorThread = conf.TimeOutPorThread;
    ssl.SSLType = conf.SSLType;
    ssl.ProxyHost = conf.ProxyHost;
    ssl.ProxyPort = conf.ProxyPort;
    ssl.ProxyUser = conf.ProxyUser;
    ssl.ProxyPass = conf.ProxyPass;

    QString envio = Envelope;
    // The XML declaration is prepended only to a non-empty envelope that lacks one and contains no
    // "<Signature".
    if (!envio.isEmpty() && !envio.contains(QStringLiteral("<Signature")) &&
        !envio.trimmed().startsWith(QStringLiteral("<?xml")))
        envio = kDeclaracao + envio;

    bool retentar = false;
    do {
        // Each pass clears the previous reply; the loop repeats only when OnTransmitError sets
        // retentar.
        retentar = false;
        RetornoWS.clear();
        try {
            if (componente_.OnTransmit) {
                bool erro = false;
                componente_.OnTransmit(URL, SoapAction, envio, RetornoWS, erro);
                if (erro)
                    Lancar(QStringLiteral("Erro ao Transmitir"));
            } else {
                RetornoWS = ssl.Enviar(envio, URL, ValidarCodigoRetorno, Autorizacao, MimeType, SoapAction);
                HTTPResultCode = ssl.HTTPResultCode();
                InternalErrorCode = ssl.InternalErrorCode();
            }
        } catch (const EFiscException&) {
            // Codes are read back from the security object only when it did the send; with
            // OnTransmit they stay at the 0 set by Clear.
            if (!componente_.OnTransmit) {
                HTTPResultCode = ssl.HTTPResultCode();
                InternalErrorCode = ssl.InternalErrorCode();
            }
            bool tratado = false;
            if (componente_.OnTransmitError)
                componente_.OnTransmitError(HTTPResultCode, InternalErrorCode, URL, envio, SoapAction, retentar,
                                            tratado);
            // A timeout always becomes EFiscTimeOutException, even when the handler asked for a
            // retry or marked the error handled.
            if (InternalErrorCode == seguranca::kErroInternoTimeOut)
                throw EFiscTimeOutException();
            // A handled error without retry leaves the loop with RetornoWS empty, which
            // ExtrairResultado later reports as no reply.
            if (!retentar && !tratado)
                throw;
        }
    } while (retentar);
}

QString TDFeWebService::ExtrairResultado(const QStringList& elementosResultado)
{
    xml::DocumentoXml doc;
    QString erro;
    QString corpo;
    if (!RetornoWS.trimmed().isEmpty() && doc.Carregar(RetornoWS.toUtf8(), erro)) {
        // Names are tried in the given order and the first element found wins; element children
        // are serialized with their namespaces, while text and CDATA are trimmed and appended.
        for (const QString& nome : elementosResultado) {
            xmlNodePtr resultado = xml::Procura(doc.raiz(), nome.toUtf8().constData());
            if (!resultado)
                continue;
            for (xmlNodePtr filho = resultado->children; filho; filho = filho->next) {
                if (filho->type == XML_ELEMENT_NODE)
                    corpo += SerializaComNamespaces(filho);
                else if (filho->type == XML_TEXT_NODE || filho->type == XML_CDATA_SECTION_NODE)
                    corpo += xml::Texto(filho).trimmed();
            }
            break;
        }
    }
    // An empty or unparsable reply, a missing result element and a whitespace-only result all
    // raise the same no-reply error.
    if (corpo.trimmed().isEmpty())
        LancarSemResposta();
    return corpo;
}

void TDFeWebService::SalvarEnvio()
{
    // The prefix is set even when ArqEnv is empty; SalvarResposta reuses it so the request and
    // reply files pair up.
    prefixoArquivo_ = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    if (ArqEnv.isEmpty())
        return;
    const QString nome = prefixoArquivo_ + u'-' + ArqEnv;
    // Geral.Salvar keeps the message, with MsgParaSalvar taking priority over DadosMsg;
    // ConfWebServices.Salvar keeps the full SOAP envelope as "-soap.xml".
    if (componente_.Geral.Salvar)
        componente_.Gravar(nome + QStringLiteral(".xml"), MsgParaSalvar.isEmpty() ? DadosMsg : MsgParaSalvar);
    if (componente_.ConfWebServices.Salvar)
        componente_.Gravar(nome + QStringLiteral("-soap.xml"), Envelope);
}

void TDFeWebService::SalvarResposta()
{
    if (ArqResp.isEmpty())
        return;
    const QString nome = prefixoArquivo_ + u'-' + ArqResp;
    // Empty texts are not written, so a send that brought nothing leaves no reply file.
    if (componente_.Geral.Salvar && !RetWS.isEmpty())
        componente_.Gravar(nome + QStringLiteral(".xml"), RetWS);
    if (componente_.ConfWebServices.Salvar && !RetornoWS.isEmpty())
        componente_.Gravar(nome + QStringLiteral("-soap.xml"), RetornoWS);
}

bool TDFeWebService::Executar()
{
    bool resultado = false;
    Log(QStringLiteral("Inicio ") + NomeClasse());
    // AlterarStatus(false) runs on every way out of Executar, including exceptions rethrown below.
    struct VoltaAoOcioso {
        TDFeWebService* servico;
        ~VoltaAoOcioso() { servico->AlterarStatus(false); }
    } volta{this};
    // Saving the reply while handling an error must not replace the failure being reported, so its
    // own exceptions are dropped.
    const auto salvaRespostaSePossivel = [this] {
        try {
            SalvarResposta();
        } catch (const std::exception&) {
            // the original failure is the one to report
        }
    };
    try {
        // The order matters: the envelope needs DadosMsg and the header values the hooks set,
        // SalvarEnvio sets the prefix SalvarResposta reuses, and TratarResposta reads what
        // EnviarDados filled.
        Inicializar();
        DefinirDadosMsg();
        DefinirEnvelopeSoap();
        SalvarEnvio();
        EnviarDados();
        if (componente_.OnTransmitted)
            componente_.OnTransmitted(*this);
        resultado = TratarResposta();
        const QString resumo = GerarMsgLog();
        if (!resumo.isEmpty())
            Log(resumo);
        SalvarResposta();
    } catch (const EFiscException& e) {
        // Engine errors are logged and rethrown unchanged unless the log marks them handled, in
        // which case Executar returns false.
        if (!RetornoWS.isEmpty()) {
            Log(RetornoWS);
            salvaRespostaSePossivel();
        }
        bool tratado = false;
        componente_.GerarLog(QStringLiteral("ERRO: ") + e.mensagem(), tratado);
        if (!tratado)
            throw;
        resultado = false;
    } catch (const std::exception& e) {
        // Any other exception goes to GerarException with the service's GerarMsgErro text, which
        // raises through Lancar unless the log marks it handled.
        if (!RetornoWS.isEmpty()) {
            Log(RetornoWS);
            salvaRespostaSePossivel();
        }
        resultado = false;
        GerarException(GerarMsgErro(e), &e);
    }
    return resultado;
}

xmlNodePtr TDFeWebService::CarregarRetorno(xml::DocumentoXml& doc, const QString& texto) const
{
    QString erro;
    // The caller owns doc, so the returned root stays valid only while doc lives.
    if (!doc.Carregar(texto.toUtf8(), erro))
        LancarSemResposta();
    return doc.raiz();
}

void TDFeWebService::LancarSemResposta() const
{
    // The raw reply is appended so the message shows what came back, even when it is empty.
    Lancar(QStringLiteral("Erro ao obter resposta do webservice.") + kCRLF + RetornoWS);
}

}  // namespace tarvo::webservices
