#pragma once

#include "engine/seguranca/OpenSSLPtr.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvo::seguranca {

// An X.509 certificate, with its private key and chain when it came from PKCS#12 data.
// The key stays in memory only; a key on a token or smart card never leaves the device, and
// the certificate then holds the device's open session for as long as it lives.
class CertificadoDigital {
public:
    // Raises the PKCS#12 messages for invalid data, a wrong password and a missing key.
    static CertificadoDigital DePkcs12(const QByteArray& dados, const QString& senha);
    // A public certificate in DER or PEM, without key.
    static CertificadoDigital DeDer(const QByteArray& der);
    static CertificadoDigital DePem(const QByteArray& pem);
    // A certificate whose key operations run on a device; `sessao` keeps the device open.
    static CertificadoDigital DeDispositivo(X509Ptr certificado, EvpPkeyPtr chave, std::shared_ptr<void> sessao);

    X509* x509() const { return certificado_.get(); }
    EVP_PKEY* chave() const { return chave_.get(); }
    STACK_OF(X509) * cadeia() const { return cadeia_.get(); }
    bool temChave() const { return chave_ != nullptr; }
    bool noDispositivo() const { return sessao_ != nullptr; }

    QByteArray der() const { return DerDoCertificado(certificado_.get()); }
    QByteArray pem() const;

private:
    CertificadoDigital(X509Ptr certificado, EvpPkeyPtr chave, PilhaX509Ptr cadeia);

    // Declared first: the key must go before the device session it runs on.
    std::shared_ptr<void> sessao_;
    X509Ptr certificado_;
    EvpPkeyPtr chave_;
    PilhaX509Ptr cadeia_;
};

}  // namespace tarvo::seguranca
