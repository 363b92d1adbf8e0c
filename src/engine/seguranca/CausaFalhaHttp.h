#pragma once

#include <QByteArray>
#include <QString>

// Why an HTTPS exchange failed, told to the operator in Portuguese: the text that goes beside
// the system's message as its detail.
namespace tarvo::seguranca {

// What libcurl and the system said about a failed exchange.
struct FalhaHttp {
    int codigoCurl = 0;
    int erroSistema = 0;  // errno of the failed connection
    QString textoCurl;    // libcurl's error buffer (OpenSSL's reason included)
    QString url;
    int timeOutMs = 0;
    bool comCertificado = false;  // a client certificate was offered
};

QString CausaDaFalha(const FalhaHttp& falha);

// An answer outside 200-202: the status with the SOAP fault's text when there is one.
QString CausaDoStatusHttp(int codigoHttp, const QByteArray& corpo);

// The cause of a failure to load the company's certificate before a send, from the loader's
// message (the message itself when it names no known case).
QString CausaDoCertificadoLocal(const QString& mensagem);

// What the operator is told, in the windows and on the command line, when the company has no
// certificate: where to choose one.
QString TextoSemCertificado();

// The loader's own text for a missing certificate (it names its settings) becomes
// TextoSemCertificado(); any other text comes back as it is.
QString MensagemCertificadoParaOOperador(const QString& texto);

// The command and the window that install the tax authorities' chain (named in the causes).
QString ComoInstalarCadeia();

}  // namespace tarvo::seguranca
