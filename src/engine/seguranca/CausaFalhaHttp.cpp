/*
 * Turns what libcurl, the system and the certificate loader reported about a failed HTTPS exchange
 * into a Portuguese sentence for the operator. CausaDaFalha first asks CausaDoCertificadoCliente,
 * which looks for TLS alert texts in libcurl's error buffer. Only when that finds nothing does it
 * switch on the libcurl code, and it hands verification failures to CausaDaVerificacao. Servidor
 * supplies the host or host:port named in the messages. CausaDoStatusHttp covers a non-success
 * HTTP answer, CausaDoCertificadoLocal and MensagemCertificadoParaOOperador cover the loader's
 * messages, and several texts end with ComoInstalarCadeia's instructions.
 */
#include "engine/seguranca/CausaFalhaHttp.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>

namespace tarvo::seguranca {

namespace {

QString Servidor(const QString& url)
{
    const QUrl endereco(url);
    if (endereco.host().isEmpty())
        return url;
    return endereco.port() > 0 ? QStringLiteral("%1:%2").arg(endereco.host()).arg(endereco.port()) : endereco.host();
}

bool Contem(const QString& texto, const char* trecho)
{
    // Case is ignored, so "Alert Certificate Required" and "alert certificate required" both
    // match.
    return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
}

// The TLS alerts a server sends about the client's certificate.
QString CausaDoCertificadoCliente(const FalhaHttp& f)
{
    const QString& t = f.textoCurl;
    // A bare handshake failure is ambiguous. With no certificate offered, it is read as the
    // certificate being required. With one offered, it falls through to the "not accepted" branch
    // below.
    if (Contem(t, "alert certificate required") || (!f.comCertificado && Contem(t, "alert handshake failure")))
        return QStringLiteral("O servidor exige o certificado digital da empresa e nenhum foi apresentado.");
    // libcurl reports the server's "certificate expired" alert as a failed verification whose
    // own result was fine.
    if (Contem(t, "alert certificate expired") ||
        (f.codigoCurl == CURLE_PEER_FAILED_VERIFICATION && Contem(t, "SSL certificate verification failed")))
        return QStringLiteral("O servidor recusou o certificado digital da empresa: o certificado está vencido.");
    if (Contem(t, "alert certificate revoked"))
        return QStringLiteral("O servidor recusou o certificado digital da empresa: o certificado foi revogado.");
    if (Contem(t, "alert unknown ca") || Contem(t, "alert bad certificate") || Contem(t, "alert certificate unknown") ||
        Contem(t, "alert unsupported certificate") || Contem(t, "alert access denied") ||
        (f.comCertificado && Contem(t, "alert handshake failure")))
        return QStringLiteral(
            "O servidor não aceitou o certificado digital da empresa (autoridade não reconhecida por ele ou "
            "certificado impróprio para este serviço).");
    // Empty means no client-certificate alert was recognised, which tells CausaDaFalha to go on to
    // the libcurl code.
    return {};
}

QString CausaDaVerificacao(const FalhaHttp& f)
{
    const QString& t = f.textoCurl;
    const QString servidor = Servidor(f.url);
    // Only reached for CURLE_PEER_FAILED_VERIFICATION once the client-certificate checks found
    // nothing. A name mismatch is tested before "expired", and any other verification text is
    // taken as the chain not being installed.
    if (Contem(t, "subject name") || Contem(t, "does not match") || Contem(t, "no alternative certificate"))
        return QStringLiteral("O certificado do servidor não é confiável: ele não corresponde ao endereço %1.")
            .arg(servidor);
    if (Contem(t, "expired"))
        return QStringLiteral("O certificado do servidor não é confiável: o certificado de %1 está vencido.")
            .arg(servidor);
    return QStringLiteral(
               "O certificado do servidor não é confiável: a cadeia de certificados de %1 (ICP-Brasil, no caso das "
               "autoridades fiscais) não está instalada nesta instalação. %2")
        .arg(servidor, ComoInstalarCadeia());
}

}  // namespace

// Shared by CausaDaVerificacao and the CURLE_SSL_CACERT_BADFILE case, so both name the same
// command and button.
QString ComoInstalarCadeia()
{
    return QStringLiteral(
        "Instale-a com \"tarvo certificados cadeia ARQUIVO\" ou pelo botão \"Importar cadeia\" da seleção de "
        "certificado.");
}

QString CausaDaFalha(const FalhaHttp& f)
{
    const QString servidor = Servidor(f.url);
    // Alerts are checked before the code because they arrive under several codes. An expired
    // client certificate, for instance, comes as CURLE_PEER_FAILED_VERIFICATION and must not be
    // read as the server's certificate failing.
    if (const QString cliente = CausaDoCertificadoCliente(f); !cliente.isEmpty())
        return cliente;
    switch (f.codigoCurl) {
        case CURLE_OPERATION_TIMEDOUT:
            // The time in the text is the configured timeOutMs, not a measured time: 30000 gives
            // "não respondeu em 30000 ms".
            return QStringLiteral("Tempo limite de conexão esgotado: %1 não respondeu em %2 ms.")
                .arg(servidor)
                .arg(f.timeOutMs);
        case CURLE_COULDNT_RESOLVE_HOST:
            // The bare host, without port, since the failure is in resolving the name.
            return QStringLiteral("Servidor não encontrado: o nome %1 não existe ou o DNS não responde.")
                .arg(QUrl(f.url).host());
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QStringLiteral("Proxy não encontrado: o nome do proxy não existe ou o DNS não responde.");
        case CURLE_COULDNT_CONNECT:
            // erroSistema separates a refusal (the host answered but nothing listens on the port)
            // from any other connect failure, which is reported as an unreachable or blocked
            // network.
            if (f.erroSistema == ECONNREFUSED)
                return QStringLiteral("Conexão recusada: nenhum serviço atende em %1.").arg(servidor);
            return QStringLiteral("Não foi possível conectar a %1: rede inacessível ou bloqueada.").arg(servidor);
        case CURLE_PEER_FAILED_VERIFICATION:
            return CausaDaVerificacao(f);
        case CURLE_SSL_CERTPROBLEM:
            return QStringLiteral(
                "O certificado digital da empresa não pôde ser usado na conexão (chave privada ausente ou "
                "incompatível).");
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Não foi possível ler o arquivo de autoridades certificadoras. ") +
                   ComoInstalarCadeia();
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("Falha ao estabelecer a conexão segura com %1 (%2).").arg(servidor, f.textoCurl);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QStringLiteral("Protocolo não suportado: %1").arg(f.url);
        case CURLE_URL_MALFORMAT:
            return QStringLiteral("URL inválida: %1").arg(f.url);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_FAIL_REWIND:
            return QStringLiteral("A conexão com %1 foi interrompida.").arg(servidor);
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_WRITE_ERROR:
            return QStringLiteral("Transferência interrompida");
        case CURLE_HTTP_RETURNED_ERROR:
            return QStringLiteral("O servidor recusou o pedido");
        default:
            // Any other code keeps libcurl's own text in parentheses as the detail.
            return QStringLiteral("Falha na comunicação com %1 (%2).").arg(servidor, f.textoCurl);
    }
}

// Matches fragments in order, and the first hit wins. "Senha informada está errada", "não são
// válidos" and "Chave Privada" are the texts raised by CertificadoDigital::DePkcs12. Any
// unrecognised message is returned unchanged.
QString CausaDoCertificadoLocal(const QString& mensagem)
{
    if (mensagem.contains(QStringLiteral("Senha informada está errada")))
        return QStringLiteral("A senha do certificado digital está errada: corrija-a nas configurações da empresa.");
    if (mensagem.contains(QStringLiteral("não especificados")))
        return TextoSemCertificado();
    if (mensagem.startsWith(QLatin1String("Certificado Série:")))
        return QStringLiteral(
            "O certificado digital da empresa não está instalado para este usuário: importe-o na seleção de "
            "certificado.");
    if (mensagem.startsWith(QLatin1String("Arquivo:")))
        return QStringLiteral("O arquivo do certificado digital não foi encontrado.");
    if (mensagem.contains(QStringLiteral("não são válidos")) || mensagem.contains(QLatin1String("Chave Privada")))
        return QStringLiteral(
            "O arquivo do certificado digital está danificado ou não é um PKCS#12 (.pfx) com a "
            "chave privada.");
    return mensagem;
}

QString CausaDoStatusHttp(int codigoHttp, const QByteArray& corpo)
{
    // Compiled once. The pattern takes the text of the first Text or faultstring element, with or
    // without a namespace prefix; content holding child elements does not match because the
    // capture stops at '<'. Example: 500 with <soap:Text xml:lang="pt">Erro X</soap:Text> gives "O
    // servidor respondeu com o status HTTP 500: Erro X.".
    static const QRegularExpression texto(
        QStringLiteral("<(?:\\w+:)?(?:Text|faultstring)\\b[^>]*>([^<]*)</(?:\\w+:)?(?:Text|faultstring)>"));
    const QRegularExpressionMatch falha = texto.match(QString::fromUtf8(corpo));
    QString causa = QStringLiteral("O servidor respondeu com o status HTTP %1").arg(codigoHttp);
    if (falha.hasMatch())
        causa += QStringLiteral(": ") + falha.captured(1).trimmed();
    return causa + QLatin1Char('.');
}

QString TextoSemCertificado()
{
    return QStringLiteral(
        "Nenhum certificado digital foi escolhido para esta empresa. Escolha-o em "
        "Config › Configurações da empresa › Certificado.");
}

QString MensagemCertificadoParaOOperador(const QString& texto)
{
    // Only the exact fragment "NumeroSerie não especificados" is replaced, whereas
    // CausaDoCertificadoLocal reacts to the broader "não especificados".
    return texto.contains(QStringLiteral("NumeroSerie não especificados")) ? TextoSemCertificado() : texto;
}

}  // namespace tarvo::seguranca
