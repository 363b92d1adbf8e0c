#pragma once

#include "engine/webservices/CabecalhoRetorno.h"
#include "engine/webservices/RetornoStatusServico.h"
#include "engine/cte/FiscCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/webservices/TDFeWebService.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace tarvo::impressao {
class TFiscCTeDACTEClass;
}

// The web services of the CT-e component and the operations of TFiscCTe that use
// them: reception, receipt polling, consultation, status, events and invalidation.
namespace tarvo::webservices {

enum class TStatusFiscCTe {
    stCTeIdle,
    stCTeStatusServico,
    stCTeRecepcao,
    stCTeRetRecepcao,
    stCTeConsulta,
    stCTeCancelamento,
    stCTeInutilizacao,
    stCTeRecibo,
    stCTeCadastro,
    stCTeEmail,
    stCTeCCe,
    stCTeEvento,
    stCTeDistDFeInt,
    stCTeEnvioWebService
};

class TFiscCTeServicos;

// What every CT-e service shares: the component, its status and the endpoint choice.
class TCTeWebService : public TDFeWebService {
public:
    TCTeWebService(TFiscCTeServicos& fisc, TStatusFiscCTe status);

protected:
    void AlterarStatus(bool iniciando) override;
    [[noreturn]] void Lancar(const QString& mensagem) const override;
    // Family, UF and environment from the first loaded document (else the
    // configuration), the SVC redirection, the environment check; then the table.
    void DefinirURLDoServico(const QString& servico);
    // The version asked for: the first document's layout version, else the configured one.
    double VersaoPedida() const;
    bool VersaoAte3() const { return VersaoServico.toDouble() < 3.99; }
    // Code of the UF the request names (the configured one for the contingency authorizers).
    int CodigoUF() const;

    TFiscCTeServicos& fisc_;
    TStatusFiscCTe status_;
    QString familia_, uf_;
    bool producao_ = false;
};

class TCTeStatusServico : public TCTeWebService, public webservices::RetornoStatusServico {
public:
    explicit TCTeStatusServico(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeStatusServico) {}

protected:
    QString NomeClasse() const override { return QStringLiteral("TCTeStatusServico"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception&) const override;
};

// Reception of the loaded documents (synchronous for layout 4.00; the CT-e OS, GTV-e and
// simplified CT-e have their own services).
class TCTeRecepcao : public TCTeWebService, public CabecalhoRetorno {
public:
    explicit TCTeRecepcao(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeRecepcao) {}
    void Clear() override;

    int Lote = 0;
    bool Sincrono = true;

    QString Recibo;
    int TMed = 0;
    QString Protocolo;

protected:
    QString NomeClasse() const override;
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    QString ElementoDocumento() const;
    QString servicoTabela_;
};

// Receipt polling (layouts before 4.00): queries the receipt until the lot leaves processing.
class TCTeRetRecepcao : public TCTeWebService, public CabecalhoRetorno {
public:
    explicit TCTeRetRecepcao(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeRetRecepcao) {}
    bool Executar() override;

    QString Recibo;
    int cMsg = 0;
    QString xMsg;
    QString ChaveCTe;
    QString Protocolo;
    // How many receipt queries the last Executar made.
    int Chamadas = 0;

protected:
    QString NomeClasse() const override { return QStringLiteral("TCTeRetRecepcao"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True while the lot is in processing (105).
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    bool TratarRecibo();
    QStringList protocolos_;       // the protCTe elements of the last reply
    QSet<QString> chavesTocadas_;  // documents whose procCTe a reply filled
};

// A registered event as the consultation lists it.
struct TProcEventoConsulta {
    eventos::TInfEvento InfEvento;
    eventos::TRetInfEvento RetInfEvento;
    QString XML;  // the procEventoCTe element as received
};

struct TRetCancCTe {
    QString nProt;
    QDateTime dhRecbto;
    int cStat = 0;
    QString xMotivo;
};

class TCTeConsulta : public TCTeWebService, public CabecalhoRetorno {
public:
    explicit TCTeConsulta(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeConsulta) {}
    void Clear() override;

    // Accepts only a valid key (punctuation removed), else raises "Chave "…" inválida.".
    void setCTeChave(const QString& chave);
    bool ExtrairEventos = false;

    // The protocol found (the cancellation's when cancelled); dhRecbto is its receipt.
    QString Protocolo;
    cte::TProcCTe protCTe;
    TRetCancCTe retCancCTe;
    QList<TProcEventoConsulta> procEventoCTe;
    QString ResumoEventos;  // the events summary text

protected:
    QString NomeClasse() const override { return QStringLiteral("TCTeConsulta"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    QString chave_;
};

// The header is the first registration's.
class TCTeEnvEvento : public TCTeWebService, public CabecalhoRetorno {
public:
    explicit TCTeEnvEvento(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeEvento) {}

    int idLote = 0;
    QList<eventos::TRetInfEvento> retEvento;  // the registrations of the reply, in order

protected:
    QString NomeClasse() const override { return QStringLiteral("TCTeEnvEvento"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    QStringList assinados_;  // the signed events sent, in order
};

// Invalidation of a range of numbers (discontinued from layout 4.00).
class TCTeInutilizacao : public TCTeWebService, public CabecalhoRetorno {
public:
    explicit TCTeInutilizacao(TFiscCTeServicos& fisc) : TCTeWebService(fisc, TStatusFiscCTe::stCTeInutilizacao) {}

    QString CNPJ;
    QString Justificativa;
    int Ano = 0;
    int Modelo = 57;
    int Serie = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;

    QString Protocolo;
    QString NomeArquivo;
    QString XML_ProcInutCTe;

protected:
    QString NomeClasse() const override { return QStringLiteral("TCTeInutilizacao"); }
    void LimparRetorno() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    QString id_;
};

struct TWebServicesCTe {
    explicit TWebServicesCTe(TFiscCTeServicos& fisc)
        : StatusServico(fisc), Enviar(fisc), Retorno(fisc), Consulta(fisc), Inutilizacao(fisc), EnvEvento(fisc)
    {
    }
    TCTeStatusServico StatusServico;
    TCTeRecepcao Enviar;
    TCTeRetRecepcao Retorno;
    TCTeConsulta Consulta;
    TCTeInutilizacao Inutilizacao;
    TCTeEnvEvento EnvEvento;
};

// The web-service side of a TFiscCTe: the services, the event holder, the component status and
// the operations Enviar, Consultar, EnviarEvento, Cancelamento and Inutilizar. It installs the
// component's QR-code base (TFiscCTe::UrlQRCode) from the service table.
class TFiscCTeServicos : public TComponenteDFe {
public:
    explicit TFiscCTeServicos(cte::TFiscCTe& fisc);
    ~TFiscCTeServicos() override;

    cte::TFiscCTe& Fisc;
    eventos::TEventoCTe EventoCTe;
    TWebServicesCTe WebServices{*this};

    TStatusFiscCTe Status() const { return status_; }
    void setStatus(TStatusFiscCTe status);
    std::function<void(TStatusFiscCTe)> OnStatusChange;
    // Prints a confirmed document when Enviar is asked to print (the linked DACTE).
    std::function<void(cte::Conhecimento&)> ImprimirDocumento;

    // The DACTE that prints the loaded documents and events. Linking it points it at this
    // component's documents and makes it the printer of ImprimirDocumento.
    impressao::TFiscCTeDACTEClass* DACTE() const { return dacte_; }
    void setDACTE(impressao::TFiscCTeDACTEClass* dacte);
    // The DACTE of every loaded document (preview or printer), their PDFs, and the same for the
    // events of EventoCTe; "Componente DACTE não associado." without a DACTE.
    void Imprimir();
    void ImprimirPDF();
    void ImprimirEvento();
    void ImprimirEventoPDF();

    // Signs, validates and sends the loaded documents; raises the reply's message
    // when the reception fails.
    bool Enviar(int lote, bool imprimir = false, bool sincrono = true);
    // Consults the key (the first loaded document's when empty); raises the message of a failed
    // consultation.
    bool Consultar(const QString& chave = {}, bool extrairEventos = false);
    // Consults and cancels every loaded CT-e.
    bool Cancelamento(const QString& justificativa, int lote = 1);
    // Sends the events of EventoCTe.
    bool EnviarEvento(int lote);
    void Inutilizar(const QString& cnpj, const QString& justificativa, int numeroInicial, int numeroFinal, int serie,
                    int ano = 0);

    // The URL and version of a service for a family ("CTe", "CTeOS"...), UF and environment.
    ServicoResolvido LerServicoDeParams(const QString& familia, const QString& uf, TFiscTipoAmbiente ambiente,
                                        const QString& servico, double versao);
    QString GetURLQRCode(int cUF, TFiscTipoAmbiente ambiente);
    QString GetURLConsulta(int cUF, TFiscTipoAmbiente ambiente);

    static bool cStatConfirmado(int cStat) { return cStat == 100 || cStat == 150; }
    static bool cStatProcessado(int cStat) { return cStatConfirmado(cStat); }
    static bool cStatCancelado(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

    QString NamespaceURI() const override;
    void GerarLog(const QString& mensagem, bool& tratado) override;
    bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) override;

    // Copies a protocol into the document, checks its digest, builds the processed XML and
    // saves it by the storage rules.
    void AplicarProtocolo(cte::Conhecimento& documento, const QString& protCTe, const QString& versao);
    // The family of a model code ("CTe", "CTeOS", "GTVe") and of the configured model.
    static QString FamiliaDoModelo(int mod, bool simplificado = false);
    QString FamiliaConfigurada() const;
    // The document whose key is `chave`, or null.
    cte::Conhecimento* DocumentoDaChave(const QString& chave);

private:
    impressao::TFiscCTeDACTEClass& dacteLigado() const;

    TStatusFiscCTe status_ = TStatusFiscCTe::stCTeIdle;
    impressao::TFiscCTeDACTEClass* dacte_ = nullptr;
};

}  // namespace tarvo::webservices
