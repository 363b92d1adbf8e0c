#pragma once

#include "engine/seguranca/TiposSeguranca.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <openssl/x509.h>

namespace tarvo {

// What the rest of the system reads of a certificate.
struct TDadosCertificado {
    QString NumeroSerie;   // upper-case hexadecimal, most significant byte first
    QString ThumbPrint;    // SHA-1 of the DER encoding, upper-case hexadecimal
    QString SubjectName;   // "CN=..., OU=..., O=..., C=.."
    QString NomeExibicao;  // the subject's common name
    QString RazaoSocial;
    QString CNPJ;  // CNPJ (letters kept) or CPF, without punctuation
    QString IssuerName;
    QString Certificadora;
    QDateTime DataVenc;            // UTC
    QDateTime DataInicioValidade;  // UTC
    TSSLTipoCertificado Tipo = TSSLTipoCertificado::tpcDesconhecido;
    QString DER64base;
};

using ListaCertificados = QList<TDadosCertificado>;

namespace seguranca {

TDadosCertificado LerDadosCertificado(X509* certificado, TSSLTipoCertificado tipo);

// Derivations from the subject and issuer texts.
QString RazaoSocialDoSujeito(const QString& subjectName);
QString CnpjDoSujeito(const QString& subjectName);
QString CertificadoraDoEmissor(const QString& issuerName);
// The CNPJ (2.16.76.1.3.3) or, failing that, the CPF (2.16.76.1.3.1) of the ICP-Brasil
// subject-alternative-name; empty when neither is there and valid.
QString CnpjCpfDoNomeAlternativo(X509* certificado);

}  // namespace seguranca
}  // namespace tarvo
