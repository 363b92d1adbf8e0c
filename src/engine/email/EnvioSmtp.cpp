/*
 * Sends one prepared message over SMTP or SMTPS through libcurl, retrying up to a configured
 * count. EnviaSmtp builds and checks the server URL once. For each attempt, tentaEnvio sets up a
 * fresh easy handle whose read and debug callbacks share one Transferencia: the read callback
 * streams the content, and the debug callback raises status events and records the server's last
 * reply. descreveFalha turns a failed attempt into a message plus a flag saying whether retrying
 * is pointless. A definitive failure, or a failure on the last attempt, raises EFiscException; any
 * other failure reports NovaTentativa and tries again.
 */
#include "engine/email/EnvioSmtp.h"

#include "engine/comum/ErroFiscal.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace tarvo {

namespace {

struct Falha {
    QString mensagem;
    bool definitiva;  // trying again would give the same answer
};

// What the libcurl callbacks of one attempt share.
struct Transferencia {
    // Both are references, so the content and the callback must outlive the attempt.
    const QByteArray& conteudo;
    const std::function<void(TStatusEmail)>& aoMudarStatus;
    // Bytes already handed to libcurl; each attempt starts from a new Transferencia at 0, so a
    // retry resends from the beginning.
    qsizetype enviado = 0;
    QByteArray ultimaResposta;  // before QUIT, which libcurl also sends after a failure
    bool encerrando = false;
};

size_t leConteudo(char* destino, size_t tamanho, size_t itens, void* dados)
{
    auto* t = static_cast<Transferencia*>(dados);
    // Copies no more than libcurl's buffer holds, and returning 0 at the end finishes the upload.
    // Example: 10000 bytes with a 4096-byte buffer go as 4096, 4096, 1808, then 0.
    const size_t n = std::min(tamanho * itens, static_cast<size_t>(t->conteudo.size() - t->enviado));
    std::memcpy(destino, t->conteudo.constData() + t->enviado, n);
    t->enviado += static_cast<qsizetype>(n);
    return n;
}

// Follows the dialogue for the status events and the server's last reply. Outgoing
// lines are only matched by their command word: AUTH lines carry the credentials.
int observaDialogo(CURL*, curl_infotype tipo, char* texto, size_t tamanho, void* dados)
{
    auto* t = static_cast<Transferencia*>(dados);
    const std::string_view linha(texto, tamanho);
    if (tipo == CURLINFO_HEADER_OUT) {
        if (linha.starts_with("AUTH "))
            t->aoMudarStatus(TStatusEmail::LoginSMTP);
        else if (linha.starts_with("MAIL FROM:"))
            t->aoMudarStatus(TStatusEmail::IniciaEnvio);
        else if (linha.starts_with("QUIT"))
            t->encerrando = true;
    } else if (tipo == CURLINFO_HEADER_IN && !t->encerrando) {
        // Each non-blank incoming chunk replaces the stored reply, so after a failure it holds the
        // last answer the server sent before QUIT.
        const QByteArray resposta = QByteArray(texto, static_cast<qsizetype>(tamanho)).trimmed();
        if (!resposta.isEmpty())
            t->ultimaResposta = resposta;
    }
    // libcurl expects 0 from a debug callback.
    return 0;
}

int tempoLimite(const TConfiguracaoSmtp& s)
{
    // A TimeOut of zero or less means 10000 ms.
    return s.TimeOut > 0 ? s.TimeOut : 10000;
}

QByteArray enderecoServidor(const TConfiguracaoSmtp& s)
{
    const QString host = s.Host.trimmed();
    if (host.isEmpty())
        throw EFiscException(QStringLiteral("Servidor SMTP não informado"));
    // Example: " 587 " is trimmed and accepted, while "abc", "0" or "70000" throw before any
    // connection is tried.
    bool numero = false;
    const int porta = s.Porta.trimmed().toInt(&numero);
    if (!numero || porta <= 0 || porta > 65535)
        throw EFiscException(QStringLiteral("Porta SMTP inválida: \"%1\"").arg(s.Porta));
    QUrl url;
    url.setScheme(s.SSL ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    // StrictMode rejects invalid host text, which the validity check below then catches.
    url.setHost(host, QUrl::StrictMode);
    url.setPort(porta);
    if (!url.isValid() || url.host().isEmpty())
        throw EFiscException(QStringLiteral("Servidor SMTP inválido: \"%1\"").arg(s.Host));
    return url.toString(QUrl::FullyEncoded).toUtf8();
}

QByteArray leArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// The system's authorities plus those of the extra file, for CURLOPT_CAINFO_BLOB.
QByteArray autoridades(CURL* curl, const QString& arquivoCA)
{
    QFile extra(arquivoCA);
    if (!extra.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Não foi possível ler o arquivo de autoridades certificadoras %1: %2")
                                 .arg(arquivoCA, extra.errorString()));
    char* padrao = nullptr;
    // CURLINFO_CAINFO gives libcurl's built-in bundle path, which may be null.
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &padrao);
    QByteArray pem = padrao ? leArquivo(QString::fromLocal8Bit(padrao)) : QByteArray();
    // A CA blob replaces the default bundle, so both are joined; the newline keeps one PEM block
    // from running into the next.
    return pem + '\n' + extra.readAll();
}

Falha descreveFalha(CURLcode codigo, const char* detalhe, const QByteArray& resposta, const TConfiguracaoSmtp& s)
{
    const QString servidor = s.Host.trimmed() + u':' + s.Porta.trimmed();
    // libcurl's error buffer is preferred; when it is empty, the generic text for the code is
    // used.
    const QString tecnico = QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(codigo));
    // The reply code is the first three characters: "554 ..." gives 554, and a reply without
    // leading digits gives 0, which adds no server text.
    const int codigoResposta = resposta.left(3).toInt();
    const QString daResposta =
        codigoResposta >= 400 ? QStringLiteral("\nResposta do servidor: ") + QString::fromUtf8(resposta) : QString();
    switch (codigo) {
        // Name, connection, timeout and handshake failures may pass, so they are retried. Refused
        // credentials, an untrusted certificate, a bad CA file and missing TLS are final.
        case CURLE_COULDNT_RESOLVE_HOST:
            return {QStringLiteral("Servidor SMTP não encontrado: ") + s.Host.trimmed(), false};
        case CURLE_COULDNT_CONNECT:
            return {QStringLiteral("Não foi possível conectar ao servidor SMTP ") + servidor, false};
        case CURLE_OPERATION_TIMEDOUT:
            return {QStringLiteral("O servidor SMTP %1 não respondeu em %2 ms").arg(servidor).arg(tempoLimite(s)),
                    false};
        case CURLE_LOGIN_DENIED:
            return {QStringLiteral("O servidor SMTP recusou o usuário ou a senha") + daResposta, true};
        case CURLE_PEER_FAILED_VERIFICATION:
            return {QStringLiteral("O certificado do servidor SMTP %1 não é confiável (%2)").arg(servidor, tecnico),
                    true};
        case CURLE_SSL_CACERT_BADFILE:
            return {QStringLiteral("Arquivo de autoridades certificadoras inválido: ") + s.ArquivoCA, true};
        case CURLE_USE_SSL_FAILED:
            return {QStringLiteral("O servidor SMTP %1 não oferece conexão segura (TLS)").arg(servidor), true};
        case CURLE_SSL_CONNECT_ERROR:
            return {QStringLiteral("Falha na conexão segura com o servidor SMTP %1 (%2)").arg(servidor, tecnico),
                    false};
        default:
            // Other codes fall back to the server's reply: a 4xx code is retried and a 5xx code is
            // final. Without such a reply, the generic message is used and the attempt is retried.
            if (codigoResposta >= 400)
                return {QStringLiteral("O servidor SMTP recusou o envio do e-mail") + daResposta,
                        codigoResposta >= 500};
            return {QStringLiteral("Falha no envio do e-mail pelo servidor SMTP %1 (%2)").arg(servidor, tecnico),
                    false};
    }
}

std::optional<Falha> tentaEnvio(const TConfiguracaoSmtp& s, const QByteArray& url, const QString& remetente,
                                const QStringList& destinatarios, Transferencia& t)
{
    // curl_easy_cleanup runs on every return, including when autoridades throws.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return Falha{QStringLiteral("Não foi possível iniciar o envio de e-mail"), true};
    CURL* c = curl.get();
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lista(nullptr, curl_slist_free_all);
    for (const QString& d : destinatarios) {
        curl_slist* nova = curl_slist_append(lista.get(), ('<' + d.toUtf8() + '>').constData());
        if (!nova)
            return Falha{QStringLiteral("Memória insuficiente para o envio de e-mail"), true};
        // After the first append, curl_slist_append returns the same head pointer already held;
        // releasing first keeps reset from freeing the list it is about to own.
        lista.release();
        lista.reset(nova);
    }
    // Milliseconds rounded up to whole seconds for the options that take seconds: 10000 gives 10,
    // 1500 gives 2, 1 gives 1.
    const int segundos = (tempoLimite(s) + 999) / 1000;
    char detalhe[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tempoLimite(s)));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(segundos));
    // A transfer below 1 byte per second for that many seconds is aborted, bounding a stalled
    // dialogue.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(segundos));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // With SSL the connection is TLS from the start. TLS alone demands STARTTLS, and
    // CURLUSESSL_ALL fails the attempt with CURLE_USE_SSL_FAILED when the server does not offer
    // it.
    if (s.TLS && !s.SSL)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // pem lives until the attempt ends, because CURL_BLOB_NOCOPY makes libcurl read this buffer
    // instead of copying it.
    QByteArray pem;
    if (!s.ArquivoCA.isEmpty()) {
        pem = autoridades(c, s.ArquivoCA);
        curl_blob blob{pem.data(), static_cast<size_t>(pem.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    const QByteArray usuario = s.Usuario.toUtf8();
    const QByteArray senha = s.Senha.toUtf8();
    // Without a user name, no login is attempted.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = '<' + remetente.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, lista.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leConteudo);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.conteudo.size()));
    // The debug callback is only called in verbose mode, so observaDialogo depends on this.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, observaDialogo);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &t);
    const CURLcode resultado = curl_easy_perform(c);
    if (resultado == CURLE_OK)
        return std::nullopt;
    return descreveFalha(resultado, detalhe, t.ultimaResposta, s);
}

}  // namespace

void EnviaSmtp(const TConfiguracaoSmtp& servidor, const QString& remetente, const QStringList& destinatarios,
               const QByteArray& conteudo, const std::function<void(TStatusEmail)>& aoMudarStatus)
{
    static std::once_flag iniciada;
    // libcurl's global setup runs once per process, even when several threads send at once.
    std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // An invalid address throws here, before any attempt, so it is never retried.
    const QByteArray url = enderecoServidor(servidor);
    // A count below 1 still makes one attempt; 3 allows up to three.
    const int tentativas = std::max(1, servidor.Tentativas);
    for (int tentativa = 1;; ++tentativa) {
        Transferencia t{conteudo, aoMudarStatus, 0, {}, false};
        const std::optional<Falha> falha = tentaEnvio(servidor, url, remetente, destinatarios, t);
        if (!falha)
            return;
        if (falha->definitiva || tentativa >= tentativas)
            throw EFiscException(falha->mensagem);
        // The next attempt starts immediately, with no wait in between.
        aoMudarStatus(TStatusEmail::NovaTentativa);
    }
}

}  // namespace tarvo
