#pragma once

#include "engine/webservices/CabecalhoRetorno.h"
#include "engine/webservices/RetornoStatusServico.h"
#include "engine/mdfe/EventoMDFe.h"
#include "engine/mdfe/FiscMDFe.h"
#include "engine/webservices/TDFeWebService.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The web services of the MDF-e component (all at the MDF-e authorizer, with the
// mdfeCabecMsg header) and the operations of TFiscMDFe that use them: synchronous
// reception, consultation, status, events and the manifests not yet closed.
namespace tarvo::mdfe {

enum class TStatusFiscMDFe {
    stMDFeIdle,
    stMDFeStatusServico,
    stMDFeRecepcao,
    stMDFeRetRecepcao,
    stMDFeConsulta,
    stMDFeRecibo,
    stMDFeEmail,
    stMDFeEvento,
    stMDFeDistDFeInt,
    stMDFeEnvioWebService
};

class TFiscMDFeServicos;

// What every MDF-e service shares: the component, its status, the endpoint and the header.
class TMDFeWebService : public webservices::TDFeWebService {
public:
    TMDFeWebService(TFiscMDFeServicos& fisc, TStatusFiscMDFe status);

protected:
    void AlterarStatus(bool iniciando) override;
    [[noreturn]] void Lancar(const QString& mensagem) const override;
    // The endpoint of `servico` (version 3.00) for the UF (the first manifest's, else the
    // configured one) and the configured environment; a manifest of another environment raises.
    void DefinirURLDoServico(const QString& servico, int cUF = 0);
    // Servico, SoapAction and the mdfeCabecMsg header with the UF asked for.
    void DefinirServicoMDFe(const QString& nomeWsdl, const QString& operacao);
    QString TextoAmbiente() const;

    TFiscMDFeServicos& fisc_;
    TStatusFiscMDFe status_;
    int cUF_ = 0;
    bool producao_ = false;
};

class TMDFeStatusServico : public TMDFeWebService, public webservices::RetornoStatusServico {
public:
    explicit TMDFeStatusServico(TFiscMDFeServicos& fisc) : TMDFeWebService(fisc, TStatusFiscMDFe::stMDFeStatusServico)
    {
    }

protected:
    QString NomeClasse() const override { return QStringLiteral("TMDFeStatusServico"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception&) const override;
};

// Synchronous reception of one manifest (gzip + Base64). The lot reception of the layout was
// switched off by the authorities and is not offered.
class TMDFeRecepcao : public TMDFeWebService, public webservices::CabecalhoRetorno {
public:
    explicit TMDFeRecepcao(TFiscMDFeServicos& fisc) : TMDFeWebService(fisc, TStatusFiscMDFe::stMDFeRecepcao) {}

    QString Protocolo;  // dhRecbto is its receipt

protected:
    QString NomeClasse() const override { return QStringLiteral("TMDFeRecepcao"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

class TMDFeConsulta : public TMDFeWebService, public webservices::CabecalhoRetorno {
public:
    explicit TMDFeConsulta(TFiscMDFeServicos& fisc) : TMDFeWebService(fisc, TStatusFiscMDFe::stMDFeConsulta) {}
    void Clear() override;

    // Accepts only a valid key (punctuation removed), else raises "Chave "…" inválida.".
    void setMDFeChave(const QString& chave);

    QString Protocolo;
    TprocMDFe protMDFe;
    QList<eventos::TItemEvento> procEventoMDFe;  // the registered events, XML in RetInfEvento.XML

protected:
    QString NomeClasse() const override { return QStringLiteral("TMDFeConsulta"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;

private:
    QString chave_;
};

// The header is the registration's.
class TMDFeEnvEvento : public TMDFeWebService, public webservices::CabecalhoRetorno {
public:
    explicit TMDFeEnvEvento(TFiscMDFeServicos& fisc) : TMDFeWebService(fisc, TStatusFiscMDFe::stMDFeEvento) {}

protected:
    QString NomeClasse() const override { return QStringLiteral("TMDFeEnvEvento"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;

private:
    QString assinado_;  // the signed event sent
};

struct TInfMDFeNaoEnc {
    QString chMDFe, nProt;
};

// The issuer's manifests not yet closed (111: listed in InfMDFe; 112: none).
class TMDFeConsNaoEnc : public TMDFeWebService, public webservices::CabecalhoRetorno {
public:
    explicit TMDFeConsNaoEnc(TFiscMDFeServicos& fisc) : TMDFeWebService(fisc, TStatusFiscMDFe::stMDFeConsulta) {}

    QString CNPJCPF;  // asked for

    QList<TInfMDFeNaoEnc> InfMDFe;

protected:
    QString NomeClasse() const override { return QStringLiteral("TMDFeConsNaoEnc"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

struct TWebServicesMDFe {
    explicit TWebServicesMDFe(TFiscMDFeServicos& fisc)
        : StatusServico(fisc), Enviar(fisc), Consulta(fisc), EnvEvento(fisc), ConsultaMDFeNaoEnc(fisc)
    {
    }
    TMDFeStatusServico StatusServico;
    TMDFeRecepcao Enviar;
    TMDFeConsulta Consulta;
    TMDFeEnvEvento EnvEvento;
    TMDFeConsNaoEnc ConsultaMDFeNaoEnc;
};

// The web-service side of a TFiscMDFe. It installs the component's QR-code base
// (TFiscMDFe::UrlQRCode) from the service table.
class TFiscMDFeServicos : public webservices::TComponenteDFe {
public:
    explicit TFiscMDFeServicos(TFiscMDFe& fisc);
    ~TFiscMDFeServicos() override;

    TFiscMDFe& Fisc;
    TEventoMDFe EventoMDFe;
    TWebServicesMDFe WebServices{*this};

    TStatusFiscMDFe Status() const { return status_; }
    void setStatus(TStatusFiscMDFe status);
    std::function<void(TStatusFiscMDFe)> OnStatusChange;

    // Signs, validates and sends the one loaded manifest; raises the reply's message when it
    // is not authorized, and before sending a contingency manifest past its 168 hours.
    bool Enviar(int lote = 1);
    // Consults the key (the first loaded manifest's when empty); raises the message of a
    // failed consultation.
    bool Consultar(const QString& chave = {});
    // Sends the one event of EventoMDFe.
    bool EnviarEvento(int lote = 1);
    // The issuer's manifests not yet closed; raises the message of a failed consultation.
    bool ConsultarNaoEncerrados(const QString& cnpjCpf);

    QString GetURLQRCode(int cUF, TFiscTipoAmbiente ambiente);

    QString NamespaceURI() const override;
    void GerarLog(const QString& mensagem, bool& tratado) override;
    bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) override;

    // Copies a protocol into the manifest, builds "mdfeProc" and saves it by the storage rules.
    void AplicarProtocolo(TManifesto& manifesto, const QString& protMDFe, const QString& versao);
    TManifesto* DocumentoDaChave(const QString& chave);

    // The events of EventoMDFe on the component's DAMDFE (preview or printer), and their PDFs.
    void ImprimirEvento();
    void ImprimirEventoPDF();

private:
    TStatusFiscMDFe status_ = TStatusFiscMDFe::stMDFeIdle;
};

}  // namespace tarvo::mdfe
