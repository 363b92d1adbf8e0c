#pragma once

#include "engine/comum/ErroFiscal.h"
#include "engine/config/Configuracoes.h"
#include "engine/seguranca/TDFeSSL.h"
#include "engine/webservices/TabelaServicos.h"
#include "engine/xml/DocumentoXml.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The common part of every web service of the engine components: the component
// they belong to, the service object with its Executar cycle, the SOAP 1.2 envelope, the send
// with its events and the error routine.
namespace tarvo::webservices {

// The send gave up waiting (internal error code 10060).
class EFiscTimeOutException : public EFiscException {
public:
    EFiscTimeOutException() : EFiscException(QStringLiteral("Connection Time Out")) {}
};

class TDFeWebService;

// The application transmits in place of the engine: gets the URL, SOAPAction and envelope and
// returns the raw reply; setting `erro` makes the send raise "Erro ao Transmitir".
using TEventoTransmit = std::function<void(const QString& url, const QString& soapAction, const QString& envelope,
                                           QString& retorno, bool& erro)>;
// A failed send: may ask for another attempt or mark the failure handled.
using TEventoTransmitError =
    std::function<void(int httpResultCode, int internalErrorCode, const QString& url, const QString& envelope,
                       const QString& soapAction, bool& retentar, bool& tratado)>;

// What the services of one engine component share: its settings, its security object, the
// service table, the log and the save operation.
class TComponenteDFe {
public:
    TComponenteDFe(TDFeSSL& ssl, TGeralConf& geral, TWebServicesConf& webServices, TCertificadosConf& certificados,
                   TArquivosConf& arquivos);
    virtual ~TComponenteDFe() = default;
    TComponenteDFe(const TComponenteDFe&) = delete;
    TComponenteDFe& operator=(const TComponenteDFe&) = delete;

    TDFeSSL& SSL;
    TGeralConf& Geral;
    TWebServicesConf& ConfWebServices;
    TCertificadosConf& Certificados;
    TArquivosConf& Arquivos;

    TEventoTransmit OnTransmit;
    TEventoTransmitError OnTransmitError;
    // After a send that brought a reply.
    std::function<void(TDFeWebService& servico)> OnTransmitted;

    // The service table, read once: the lines of ConfWebServices.Params when given, else the
    // file IniServicos when it exists, else the resource named ResourceName built into the
    // program. Params holds the table read.
    const TabelaServicos& Tabela();

    // Namespace of the family's layouts ("http://www.portalfiscal.inf.br/cte").
    virtual QString NamespaceURI() const = 0;
    // The component's log; `tratado` keeps an error from being raised.
    virtual void GerarLog(const QString& mensagem, bool& tratado) = 0;
    // The engine's save operation with the component's folders.
    virtual bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) = 0;

private:
    TabelaServicos tabela_;
};

// One web service. Executar runs the whole cycle; the concrete services say where they go,
// what they send and what they read from the reply.
class TDFeWebService {
public:
    explicit TDFeWebService(TComponenteDFe& componente);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    // Resets the request, the reply and the fields read from it.
    virtual void Clear();
    // The service's cycle; false when the reply is not a success.
    virtual bool Executar();

    QString URL;
    QString Servico;  // the service namespace
    QString SoapAction;
    QString SoapVersion = QStringLiteral("soap12");
    QString HeaderElement;
    QString BodyElement;
    QString EnvelopeAtributos;
    QString DadosMsg;
    QString Envelope;
    QString RetornoWS;  // the raw reply
    QString RetWS;      // the reply body
    QString Msg;
    QString VersaoServico;  // "0.00" form
    QString ArqEnv, ArqResp;
    bool ValidarCodigoRetorno = true;
    QString MimeType = QStringLiteral("application/soap+xml; charset=utf-8");
    QString Autorizacao;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;
    // UF code of the SOAP header (the configured UF's when 0).
    int cUFCabecalho = 0;
    // The message saved as the request file (DadosMsg when empty).
    QString MsgParaSalvar;

    // Raises `mensagem` (or the inner exception's, or both joined) after logging "ERRO: "
    // + message, unless the log handler marks it handled (then it returns).
    void GerarException(const QString& mensagem, const std::exception* interna = nullptr);

protected:
    virtual QString NomeClasse() const = 0;
    // Sets the component status on entry (true) and back to idle on exit (false).
    virtual void AlterarStatus(bool iniciando);
    virtual void DefinirURL() = 0;
    virtual void DefinirServicoEAction() = 0;
    virtual void DefinirDadosMsg() = 0;
    virtual void DefinirEnvelopeSoap();
    virtual bool TratarResposta() = 0;
    // The summary logged after a reply ("Versão Layout: ..."), and the text given to the error
    // routine for an unexpected failure.
    virtual QString GerarMsgLog() const { return {}; }
    virtual QString GerarMsgErro(const std::exception&) const { return {}; }
    // Clears the fields a service reads from its reply (before every run).
    virtual void LimparRetorno() {}
    // The engine exception of the component's family.
    [[noreturn]] virtual void Lancar(const QString& mensagem) const;

    // The send.
    void EnviarDados();
    // The content of the first of the result elements present in the raw reply, serialized;
    // raises "Erro ao obter resposta do webservice." + CRLF + the raw reply when there is none.
    QString ExtrairResultado(const QStringList& elementosResultado);
    // The reply text parsed into `doc`, its root returned; a text that is not XML raises the
    // same message as a missing reply.
    xmlNodePtr CarregarRetorno(xml::DocumentoXml& doc, const QString& texto) const;
    void LancarSemResposta() const;  // raises through Lancar
    void Log(const QString& mensagem);
    void SalvarEnvio();
    void SalvarResposta();

    // The service's URL and version from the component's table,
    // with the WSDL and SoapAction overrides of the section chain kept for DefinirServicoEAction.
    void LerServico(const QString& familia, const QString& uf, bool producao, const QString& servico, double versao);
    // Servico and SoapAction from the WSDL name and the operation, unless the table overrides.
    void DefinirServicoPadrao(const QString& nomeWsdl, const QString& operacao);

    TComponenteDFe& componente_;

private:
    void Inicializar();
    QString prefixoArquivo_;
    QString wsdlTabela_, soapActionTabela_;
};

// The digits of a text, in order.
QString SomenteDigitos(const QString& texto);
// Compresses in gzip format.
QByteArray CompactaGZip(const QByteArray& dados);
// The element and everything in it as text, with every namespace it uses declared on it.
QString XmlDoElemento(const QString& xml, const QString& elemento);
using xml::SerializaComNamespaces;

}  // namespace tarvo::webservices
