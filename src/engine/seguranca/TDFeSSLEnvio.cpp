/*
 * Sends a request over HTTPS and turns the transport's answer into the component's result, or into
 * the exception it raises. Enviar builds the options (timeout, TLS version, proxy, trust file and,
 * with UseCertificateHTTP, the certificate with its key), then runs the exchange either on the
 * calling thread or on a detached worker that the caller stops waiting for at TimeOut. Both paths
 * hold travaEnvio_, so one component runs one exchange at a time. Each call clears the last
 * failure cause first, and each failure sets it again, guarded by travaCausa_.
 */
#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/TDFeSSL.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/CausaFalhaHttp.h"
#include "engine/seguranca/DispositivoPkcs11.h"
#include "engine/seguranca/TransporteHttp.h"

#include <QFileInfo>
#include <QUrl>

#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace tarvo {

namespace {

// What one exchange yields: the body as text, the full error message (empty on success), the
// operator-facing cause and both codes.
struct ResultadoEnvio {
    QString texto;
    QString erro;
    QString causa;
    int codigoHttp = 0;
    int erroInterno = 0;
};

// A transport error already has a description; a transport success becomes an error only when the
// HTTP status is checked and falls outside 200 to 202.
ResultadoEnvio Executa(const seguranca::RequisicaoHttp& requisicao, const seguranca::OpcoesHttp& opcoes,
                       bool validarCodigoHttp)
{
    const seguranca::RespostaHttp resposta = seguranca::ExecutaHttp(requisicao, opcoes);
    ResultadoEnvio resultado{
        QString::fromUtf8(resposta.corpo), {}, resposta.descricao, resposta.codigoHttp, resposta.erroInterno};
    QString descricao = resposta.descricao;
    // For example, a 404 with erroInterno 0 and validarCodigoHttp true replaces the empty
    // description and takes its cause from the status and body. With validarCodigoHttp false, the
    // same 404 returns its body as a success.
    if (resposta.erroInterno == 0 && validarCodigoHttp && (resposta.codigoHttp < 200 || resposta.codigoHttp > 202)) {
        descricao = QStringLiteral("Retorno diferente de 200-202");
        resultado.causa = seguranca::CausaDoStatusHttp(resposta.codigoHttp, resposta.corpo);
    }
    // The message ends with the response body, so the server's own error text reaches the caller.
    if (!descricao.isEmpty())
        resultado.erro = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                             .arg(resultado.erroInterno)
                             .arg(resultado.codigoHttp)
                             .arg(requisicao.url) +
                         QStringLiteral("\r\n") + descricao + QStringLiteral("\r\n") + resultado.texto;
    return resultado;
}

// Shared between the waiting caller and the worker, and owned by both through a shared_ptr; pronto
// and resultado are read and written only under trava.
struct EnvioEmThread {
    std::mutex trava;
    bool pronto = false;
    ResultadoEnvio resultado;
};

// The worker owns copies of everything it touches, so it may outlive a caller that gave up.
ResultadoEnvio ExecutaEmThread(const std::shared_ptr<std::mutex>& travaEnvio,
                               const seguranca::RequisicaoHttp& requisicao, seguranca::OpcoesHttp opcoes,
                               bool validarCodigoHttp)
{
    // For example, TimeOut 5000 makes the caller give up at 5000 ms while libcurl is allowed 6000.
    const int prazo = opcoes.timeOutMs;
    // The wait below is the deadline; libcurl's own limit only ends the worker soon after.
    opcoes.timeOutMs += 1000;
    auto estado = std::make_shared<EnvioEmThread>();
    std::thread([=] {
        ResultadoEnvio resultado;
        try {
            // The worker takes the send lock itself, so after a timeout the next send waits until
            // this worker ends.
            const std::lock_guard envio(*travaEnvio);
            resultado = Executa(requisicao, opcoes, validarCodigoHttp);
        } catch (const std::exception& erro) {
            // Only std::exception is turned into text here; the prefix below marks it as coming
            // from the worker.
            resultado.erro = QString::fromUtf8(erro.what());
        }
        const std::lock_guard trava(estado->trava);
        estado->resultado = resultado;
        estado->pronto = true;
    }).detach();

    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        {
            const std::lock_guard trava(estado->trava);
            if (estado->pronto) {
                ResultadoEnvio resultado = estado->resultado;
                if (!resultado.erro.isEmpty())
                    resultado.erro.prepend(QStringLiteral("Erro na thread de envio: "));
                return resultado;
            }
        }
        // Polls every 50 ms, so the deadline can be overshot by up to that much. The abandoned
        // worker keeps running and its result is dropped.
        if (relogio.elapsed() >= prazo) {
            ResultadoEnvio esgotado;
            esgotado.erro = QStringLiteral("Timeout - Não foi possível obter a resposta do servidor");
            esgotado.causa = QStringLiteral("Tempo limite de conexão esgotado: %1 não respondeu em %2 ms.")
                                 .arg(QUrl(requisicao.url).host())
                                 .arg(prazo);
            esgotado.erroInterno = seguranca::kErroInternoTimeOut;
            return esgotado;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

QString TDFeSSL::ArquivoConfianca() const
{
    if (!ArquivoCA.isEmpty())
        return ArquivoCA;
    const QString instalacao = seguranca::CadeiaInstalacao();
    // An empty result adds no authorities beyond the system bundle.
    return !instalacao.isEmpty() && QFileInfo::exists(instalacao) ? instalacao : QString();
}

// Locked because a timed-out send and a reader on another thread may touch the cause at the same
// time.
void TDFeSSL::DefineCausa(const QString& causa)
{
    const std::lock_guard trava(travaCausa_);
    causaUltimaFalha_ = causa;
}

QString TDFeSSL::CausaUltimaFalha() const
{
    const std::lock_guard trava(travaCausa_);
    return causaUltimaFalha_;
}

QString TDFeSSL::CertificadoExpiradoEm()
{
    QDateTime vencimento;
    // A certificate that cannot be loaded records its cause and still propagates the exception.
    try {
        vencimento = GetCertDataVenc();
    } catch (const EFiscException& erro) {
        DefineCausa(seguranca::CausaDoCertificadoLocal(erro.mensagem()));
        throw;
    }
    // An unknown date, or one not yet reached, counts as not expired.
    if (!vencimento.isValid() || vencimento >= QDateTime::currentDateTime())
        return {};
    const QString data = vencimento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    DefineCausa(QStringLiteral("O certificado digital da empresa venceu em %1: renove-o na certificadora e "
                               "escolha o novo nas configurações da empresa.")
                    .arg(data));
    return data;
}

QString TDFeSSL::Enviar(const QString& conteudo, const QString& url, bool validarCodigoHttp, const QString& autorizacao,
                        const QString& mimeType, const QString& soapAction)
{
    if (httpLib_ == TSSLHttpLib::httpNone)
        throw EFiscException(QStringLiteral("Nenhuma biblioteca HTTP definida em SSLHttpLib"));
    // The cause is cleared first, so a success leaves CausaUltimaFalha empty.
    DefineCausa({});
    seguranca::OpcoesHttp opcoes{TimeOut,   SSLType,   ProxyHost,          ProxyPort,
                                 ProxyUser, ProxyPass, ArquivoConfianca(), nullptr};
    if (UseCertificateHTTP) {
        try {
            // Loads the certificate together with its private key (possibly asking a device for
            // its PIN) before any network traffic.
            CertificadoComChave();
        } catch (const EFiscException& erro) {
            DefineCausa(seguranca::CausaDoCertificadoLocal(erro.mensagem()));
            throw;
        }
        opcoes.certificado = certificado_;
    }
    const seguranca::RequisicaoHttp requisicao{
        url, conteudo.toUtf8(), mimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : mimeType,
        soapAction, autorizacao};

    ResultadoEnvio resultado;
    if (TimeOutPorThread) {
        resultado = ExecutaEmThread(travaEnvio_, requisicao, opcoes, validarCodigoHttp);
    } else {
        const std::lock_guard envio(*travaEnvio_);
        resultado = Executa(requisicao, opcoes, validarCodigoHttp);
    }
    // The codes are stored even on failure, so HTTPResultCode and InternalErrorCode describe the
    // exchange that just failed.
    httpResultCode_ = resultado.codigoHttp;
    internalErrorCode_ = resultado.erroInterno;
    if (!resultado.erro.isEmpty()) {
        // A failure while a device certificate is in use is reported as a removed device when the
        // device no longer answers.
        if (opcoes.certificado && DispositivoPerdido()) {
            DefineCausa(seguranca::mensagens_dispositivo::kDispositivoRemovido);
            throw EFiscException(seguranca::mensagens_dispositivo::kDispositivoRemovido);
        }
        DefineCausa(resultado.causa);
        throw EFiscException(resultado.erro);
    }
    return resultado.texto;
}

}  // namespace tarvo
