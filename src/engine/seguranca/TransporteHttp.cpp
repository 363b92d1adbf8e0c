#include "engine/seguranca/TransporteHttp.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <mutex>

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

QString DescricaoDoErro(CURLcode codigo)
{
    switch (codigo) {
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("Tempo limite de conexão esgotado");
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("Não foi possível conectar ao servidor");
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("Não foi possível resolver o nome do servidor");
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QStringLiteral("Não foi possível resolver o nome do proxy");
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral("O certificado do servidor não é confiável");
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("Falha ao estabelecer a conexão segura");
        case CURLE_SSL_CERTPROBLEM:
            return QStringLiteral("Falha ao usar o certificado digital na conexão");
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Não foi possível ler o arquivo de autoridades certificadoras");
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QStringLiteral("Protocolo não suportado");
        case CURLE_URL_MALFORMAT:
            return QStringLiteral("URL inválida");
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return QStringLiteral("A conexão com o servidor foi interrompida");
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_WRITE_ERROR:
            return QStringLiteral("Transferência interrompida");
        case CURLE_HTTP_RETURNED_ERROR:
            return QStringLiteral("O servidor recusou o pedido");
        default:
            return QStringLiteral("Falha na comunicação com o servidor");
    }
}

struct Curl {
    CURL* curl = curl_easy_init();
    curl_slist* cabecalhos = nullptr;
    ~Curl()
    {
        curl_slist_free_all(cabecalhos);
        curl_easy_cleanup(curl);
    }
    void Cabecalho(const QString& nome, const QString& valor)
    {
        cabecalhos = curl_slist_append(cabecalhos, (nome + QStringLiteral(": ") + valor).toUtf8().constData());
    }
};

RespostaHttp Executa(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes, const RecepcaoHttp* recepcao)
{
    InicializaCurl();
    RespostaHttp resposta;
    Curl c;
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
    curl_easy_setopt(c.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c.curl, CURLOPT_SSL_CTX_FUNCTION, &PreparaContextoTls);
    curl_easy_setopt(c.curl, CURLOPT_SSL_CTX_DATA, &opcoes);
    if (!requisicao.corpo.isEmpty()) {
        curl_easy_setopt(c.curl, CURLOPT_POST, 1L);
        curl_easy_setopt(c.curl, CURLOPT_POSTFIELDS, requisicao.corpo.constData());
        curl_easy_setopt(c.curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requisicao.corpo.size()));
    }
    c.Cabecalho(QStringLiteral("Content-Type"), requisicao.tipoMime);
    if (!requisicao.soapAction.isEmpty())
        c.Cabecalho(QStringLiteral("SOAPAction"), requisicao.soapAction);
    if (!requisicao.autorizacao.isEmpty())
        c.Cabecalho(QStringLiteral("Authorization"), requisicao.autorizacao);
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
    if (!DefineVersaoTls(c.curl, opcoes.versaoTls)) {
        resposta.erroInterno = CURLE_SSL_CONNECT_ERROR;
        resposta.descricao = QStringLiteral("Versão de SSL/TLS não suportada");
        return resposta;
    }

    const CURLcode codigo = curl_easy_perform(c.curl);
    long codigoHttp = 0;
    curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &codigoHttp);
    resposta.codigoHttp = static_cast<int>(codigoHttp);
    if (codigo != CURLE_OK) {
        resposta.erroInterno = codigo == CURLE_OPERATION_TIMEDOUT ? kErroInternoTimeOut : static_cast<int>(codigo);
        resposta.descricao = DescricaoDoErro(codigo);
        if (detalhe[0])
            resposta.descricao += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(detalhe).trimmed());
    }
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
