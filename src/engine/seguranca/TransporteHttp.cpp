#include "engine/seguranca/TransporteHttp.h"

#include "engine/seguranca/CausaFalhaHttp.h"

#include <QFileInfo>
#include <QDateTime>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace tarvo::seguranca {

namespace {

void InicializaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Recebe(char* dados, size_t, size_t tamanho, void* destino)
{
    static_cast<QByteArray*>(destino)->append(dados, static_cast<qsizetype>(tamanho));
    return tamanho;
}

size_t RecebeBloco(char* dados, size_t, size_t tamanho, void* recepcao)
{
    return static_cast<const RecepcaoHttp*>(recepcao)->bloco(dados, static_cast<qint64>(tamanho)) ? tamanho : 0;
}

int InformaProgresso(void* recepcao, curl_off_t total, curl_off_t recebidos, curl_off_t, curl_off_t)
{
    const auto* r = static_cast<const RecepcaoHttp*>(recepcao);
    return !r->progresso || r->progresso(recebidos, total) ? 0 : 1;
}

// The body goes to the reception; the time limits guard the connection and a stall only.
void PreparaRecepcao(CURL* curl, const RecepcaoHttp& recepcao, int timeOutMs)
{
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &RecebeBloco);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &InformaProgresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &recepcao);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(timeOutMs / 1000)));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

// Adds the client certificate with its chain and the extra trusted authorities to the
// TLS context libcurl has prepared (with the system's bundle already in it).
CURLcode PreparaContextoTls(CURL*, void* contextoSsl, void* dados)
{
    auto* ssl = static_cast<SSL_CTX*>(contextoSsl);
    const auto* opcoes = static_cast<const OpcoesHttp*>(dados);
    if (!opcoes->arquivoCA.isEmpty() &&
        !X509_STORE_load_file(SSL_CTX_get_cert_store(ssl), opcoes->arquivoCA.toLocal8Bit().constData())) {
        ERR_clear_error();
        return CURLE_SSL_CACERT_BADFILE;
    }
    if (const CertificadoDigital* certificado = opcoes->certificado.get()) {
        if (SSL_CTX_use_certificate(ssl, certificado->x509()) != 1 ||
            SSL_CTX_use_PrivateKey(ssl, certificado->chave()) != 1) {
            ERR_clear_error();
            return CURLE_SSL_CERTPROBLEM;
        }
        for (int i = 0; certificado->cadeia() && i < sk_X509_num(certificado->cadeia()); ++i)
            SSL_CTX_add1_chain_cert(ssl, sk_X509_value(certificado->cadeia(), i));
    }
    return CURLE_OK;
}

// Exactly the version asked for: that version as both minimum and maximum.
long Exata(long versao, long maxima)
{
    return versao | maxima;
}

bool DefineVersaoTls(CURL* curl, TSSLType tipo)
{
    long versao = CURL_SSLVERSION_DEFAULT;
    switch (tipo) {
        case TSSLType::LT_all:
            break;
        case TSSLType::LT_SSLv2:
            versao = CURL_SSLVERSION_SSLv2;
            break;
        case TSSLType::LT_SSLv3:
            versao = CURL_SSLVERSION_SSLv3;
            break;
        case TSSLType::LT_TLSv1:
            versao = Exata(CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0);
            break;
        case TSSLType::LT_TLSv1_1:
            versao = Exata(CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1);
            break;
        case TSSLType::LT_TLSv1_2:
            versao = Exata(CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2);
            break;
        case TSSLType::LT_SSHv2:
            return false;
    }
    return curl_easy_setopt(curl, CURLOPT_SSLVERSION, versao) == CURLE_OK;
}

// The easy handles kept between exchanges, one per authorizer, client certificate, trust file
// and TLS settings: libcurl keeps the connection, its TLS session and the authorities it read
// in the handle, so a send after the first needs no new handshake. A handle leaves the pool
// while in use and comes back only after an exchange that went well.
class Conexoes {
public:
    struct Chave {
        QString origem;
        const CertificadoDigital* certificado = nullptr;
        QString confianca;
        long tls = 0;
        QString proxy;
        bool operator<(const Chave& outra) const
        {
            return std::tie(origem, certificado, confianca, tls, proxy) <
                   std::tie(outra.origem, outra.certificado, outra.confianca, outra.tls, outra.proxy);
        }
    };

    CURL* Toma(const Chave& chave)
    {
        const std::lock_guard trava(trava_);
        const auto it = livres_.find(chave);
        if (it == livres_.end())
            return curl_easy_init();
        CURL* curl = it->second.curl;
        livres_.erase(it);
        curl_easy_reset(curl);
        return curl;
    }

    void Devolve(const Chave& chave, CURL* curl, std::shared_ptr<const CertificadoDigital> certificado)
    {
        const std::lock_guard trava(trava_);
        if (livres_.size() >= kMaximo)
            Descarta(livres_.begin());
        auto [it, novo] = livres_.try_emplace(chave, Livre{curl, std::move(certificado)});
        if (!novo)
            curl_easy_cleanup(curl);
    }

private:
    struct Livre {
        CURL* curl;
        // Held so that the address in the key names no other certificate while the entry lives.
        std::shared_ptr<const CertificadoDigital> certificado;
    };
    static constexpr size_t kMaximo = 16;

    void Descarta(std::map<Chave, Livre>::iterator it)
    {
        curl_easy_cleanup(it->second.curl);
        livres_.erase(it);
    }

    std::mutex trava_;
    std::map<Chave, Livre> livres_;
};

// Never destroyed: at exit OpenSSL may be gone before the handles could be cleaned up.
Conexoes& conexoes()
{
    static auto* pool = new Conexoes;
    return *pool;
}

QString Origem(const QString& url)
{
    const QUrl endereco(url);
    return endereco.scheme() + QStringLiteral("://") + endereco.host() + QLatin1Char(':') +
           QString::number(endereco.port(endereco.scheme() == QLatin1String("http") ? 80 : 443));
}

// A trust file that changed on disk is another key: the connection is made again.
QString Confianca(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return {};
    const QFileInfo info(arquivo);
    return arquivo + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
           QString::number(info.size());
}

Conexoes::Chave ChaveDe(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes)
{
    return {Origem(requisicao.url), opcoes.certificado.get(), Confianca(opcoes.arquivoCA),
            static_cast<long>(opcoes.versaoTls),
            opcoes.proxyHost + QLatin1Char('|') + opcoes.proxyPort + QLatin1Char('|') + opcoes.proxyUser +
                QLatin1Char('|') + opcoes.proxyPass};
}

// The body of a POST, handed to libcurl as it asks.
struct Envio {
    const QByteArray& corpo;
    qsizetype enviados = 0;
};

size_t Envia(char* destino, size_t, size_t capacidade, void* dados)
{
    auto* envio = static_cast<Envio*>(dados);
    const size_t n = std::min(capacidade, static_cast<size_t>(envio->corpo.size() - envio->enviados));
    std::memcpy(destino, envio->corpo.constData() + envio->enviados, n);
    envio->enviados += static_cast<qsizetype>(n);
    return n;
}

size_t RecebeCabecalho(char* dados, size_t, size_t tamanho, void* destino)
{
    const QByteArray linha(dados, static_cast<qsizetype>(tamanho));
    if (linha.toLower().startsWith("set-cookie:"))
        static_cast<RespostaHttp*>(destino)->cookies << QString::fromLatin1(linha.mid(11).split(';').first().trimmed());
    return tamanho;
}

// A kept connection idle for longer is not used again: servers close theirs after a while.
constexpr long kIdadeMaximaConexaoS = 30;

struct Curl {
    CURL* curl;
    curl_slist* cabecalhos = nullptr;
    ~Curl() { curl_slist_free_all(cabecalhos); }
    void Cabecalho(const QString& nome, const QString& valor)
    {
        cabecalhos = curl_slist_append(cabecalhos, (nome + QStringLiteral(": ") + valor).toUtf8().constData());
    }
};

RespostaHttp Executa(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes, const RecepcaoHttp* recepcao)
{
    InicializaCurl();
    RespostaHttp resposta;
    // Downloads keep nothing: they are rare and long.
    const bool reutiliza = recepcao == nullptr;
    const Conexoes::Chave chave = ChaveDe(requisicao, opcoes);
    Curl c{reutiliza ? conexoes().Toma(chave) : curl_easy_init()};
    char detalhe[CURL_ERROR_SIZE] = {};
    const QByteArray url = requisicao.url.toUtf8();
    curl_easy_setopt(c.curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.curl, CURLOPT_ERRORBUFFER, detalhe);
    curl_easy_setopt(c.curl, CURLOPT_TIMEOUT_MS, static_cast<long>(opcoes.timeOutMs));
    curl_easy_setopt(c.curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opcoes.timeOutMs));
    curl_easy_setopt(c.curl, CURLOPT_BUFFERSIZE, 32768L);
    curl_easy_setopt(c.curl, CURLOPT_WRITEFUNCTION, &Recebe);
    curl_easy_setopt(c.curl, CURLOPT_WRITEDATA, &resposta.corpo);
    curl_easy_setopt(c.curl, CURLOPT_HEADERFUNCTION, &RecebeCabecalho);
    curl_easy_setopt(c.curl, CURLOPT_HEADERDATA, &resposta);
    curl_easy_setopt(c.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c.curl, CURLOPT_SSL_CTX_FUNCTION, &PreparaContextoTls);
    curl_easy_setopt(c.curl, CURLOPT_SSL_CTX_DATA, &opcoes);
    Envio envio{requisicao.corpo};
    if (!requisicao.corpo.isEmpty()) {
        // Read through a callback that cannot rewind: libcurl then fails instead of sending the
        // request again by itself when a kept connection drops it (nothing is resent unasked).
        curl_easy_setopt(c.curl, CURLOPT_POST, 1L);
        curl_easy_setopt(c.curl, CURLOPT_READFUNCTION, &Envia);
        curl_easy_setopt(c.curl, CURLOPT_READDATA, &envio);
        curl_easy_setopt(c.curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requisicao.corpo.size()));
    }
    curl_easy_setopt(c.curl, CURLOPT_MAXAGE_CONN, kIdadeMaximaConexaoS);
    c.Cabecalho(QStringLiteral("Content-Type"), requisicao.tipoMime);
    if (!requisicao.soapAction.isEmpty())
        c.Cabecalho(QStringLiteral("SOAPAction"), requisicao.soapAction);
    if (!requisicao.autorizacao.isEmpty())
        c.Cabecalho(QStringLiteral("Authorization"), requisicao.autorizacao);
    if (!requisicao.cookies.isEmpty())
        c.Cabecalho(QStringLiteral("Cookie"), requisicao.cookies);
    c.cabecalhos = curl_slist_append(c.cabecalhos, "Expect:");
    curl_easy_setopt(c.curl, CURLOPT_HTTPHEADER, c.cabecalhos);
    const QByteArray proxy = opcoes.proxyHost.toUtf8(), usuario = opcoes.proxyUser.toUtf8(),
                     senha = opcoes.proxyPass.toUtf8();
    if (!opcoes.proxyHost.isEmpty()) {
        curl_easy_setopt(c.curl, CURLOPT_PROXY, proxy.constData());
        if (!opcoes.proxyPort.isEmpty())
            curl_easy_setopt(c.curl, CURLOPT_PROXYPORT, opcoes.proxyPort.toLong());
        curl_easy_setopt(c.curl, CURLOPT_PROXYUSERNAME, usuario.constData());
        curl_easy_setopt(c.curl, CURLOPT_PROXYPASSWORD, senha.constData());
    }
    if (recepcao)
        PreparaRecepcao(c.curl, *recepcao, opcoes.timeOutMs);
    CURLcode codigo = CURLE_OK;
    if (!DefineVersaoTls(c.curl, opcoes.versaoTls)) {
        resposta.erroInterno = CURLE_SSL_CONNECT_ERROR;
        resposta.descricao = QStringLiteral("Versão de SSL/TLS não suportada");
        codigo = CURLE_SSL_CONNECT_ERROR;
    } else {
        codigo = curl_easy_perform(c.curl);
        long codigoHttp = 0;
        curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &codigoHttp);
        resposta.codigoHttp = static_cast<int>(codigoHttp);
        if (codigo != CURLE_OK) {
            long erroSistema = 0;
            curl_easy_getinfo(c.curl, CURLINFO_OS_ERRNO, &erroSistema);
            resposta.erroInterno = codigo == CURLE_OPERATION_TIMEDOUT ? kErroInternoTimeOut : static_cast<int>(codigo);
            resposta.descricao = CausaDaFalha({static_cast<int>(codigo), static_cast<int>(erroSistema),
                                               QString::fromLocal8Bit(detalhe).trimmed(), requisicao.url,
                                               opcoes.timeOutMs, opcoes.certificado != nullptr});
        }
    }
    // After an error, or an answer that is not a success, the next exchange starts afresh.
    if (reutiliza && codigo == CURLE_OK && resposta.codigoHttp >= 200 && resposta.codigoHttp < 300)
        conexoes().Devolve(chave, c.curl, opcoes.certificado);
    else
        curl_easy_cleanup(c.curl);
    return resposta;
}

}  // namespace

RespostaHttp ExecutaHttp(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes)
{
    return Executa(requisicao, opcoes, nullptr);
}

RespostaHttp ExecutaHttp(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes, const RecepcaoHttp& recepcao)
{
    return Executa(requisicao, opcoes, &recepcao);
}

}  // namespace tarvo::seguranca
