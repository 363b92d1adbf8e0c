#pragma once

#include "engine/config/TiposConfiguracao.h"
#include "engine/seguranca/CertificadoDigital.h"

#include <QByteArray>
#include <QString>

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
    int erroInterno = 0;  // 0 when the exchange completed
    QString descricao;    // why it did not, in Portuguese
};

// One HTTP(S) exchange; failures come back in the answer, never as exceptions.
RespostaHttp ExecutaHttp(const RequisicaoHttp& requisicao, const OpcoesHttp& opcoes);

}  // namespace tarvo::seguranca
