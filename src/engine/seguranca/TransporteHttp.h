#pragma once

#include "engine/config/TiposConfiguracao.h"
#include "engine/seguranca/CertificadoDigital.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::seguranca {

// Internal error code of a time-out, the one the web-service client tells apart.
inline constexpr int kErroInternoTimeOut = 10060;

struct RequisicaoHttp {
    QString url;
    QByteArray corpo;  // GET when empty
    QString tipoMime;
    QString soapAction;
    QString autorizacao;
    QString cookies = {};  // the Cookie header, when set
};

struct OpcoesHttp {
    int timeOutMs = 5000;
    TSSLType versaoTls = TSSLType::LT_TLSv1_2;
    QString proxyHost, proxyPort, proxyUser, proxyPass;
    // Authorities trusted besides the system's bundle (PEM file); the server is always verified.
    QString arquivoCA;
    // Presented as TLS client certificate when set.
    std::shared_ptr<const CertificadoDigital> certificado;
};

struct RespostaHttp {
    QByteArray corpo;
    int codigoHttp = 0;
    int erroInterno = 0;       // 0 when the exchange completed
    QString descricao;         // why it did not, in Portuguese
    QStringList cookies = {};  // name=value of each Set-Cookie received
};

// A reception that hands the body over block by block instead of keeping it in
// RespostaHttp::corpo (downloads). Either function returning false stops the transfer.
// Redirections to HTTPS are followed, an HTTP error status fails before any block, and
// OpcoesHttp::timeOutMs limits the connection and a stall without data, not the transfer.
struct RecepcaoHttp {
    std::function<bool(const char* dados, qint64 tamanho)> bloco;
    // The bytes received so far and the announced size (0 while unknown).
    std::function<bool(qint64 recebidos, qint64 total)> progresso;
};

// One HTTP(S) exchange; failures come back in the answer, never as exceptions.
RespostaHttp ExecutaHttp(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes);
RespostaHttp ExecutaHttp(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes, const RecepcaoHttp& recepcao);

}  // namespace tarvo::seguranca
