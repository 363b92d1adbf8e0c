#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

// Owning pointers for the OpenSSL objects this folder handles, and small conversions.
namespace tarvo::seguranca {

template <auto Liberar>
struct LiberaOpenSSL {
    template <typename T>
    void operator()(T* p) const
    {
        Liberar(p);
    }
};

using X509Ptr = std::unique_ptr<X509, LiberaOpenSSL<X509_free>>;
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, LiberaOpenSSL<EVP_PKEY_free>>;
using BioPtr = std::unique_ptr<BIO, LiberaOpenSSL<BIO_free_all>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, LiberaOpenSSL<PKCS12_free>>;
using EvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, LiberaOpenSSL<EVP_MD_CTX_free>>;

inline void LiberaPilhaX509(STACK_OF(X509) * pilha)
{
    sk_X509_pop_free(pilha, X509_free);
}
using PilhaX509Ptr = std::unique_ptr<STACK_OF(X509), LiberaOpenSSL<LiberaPilhaX509>>;

// Holds the bytes of a password or PIN and wipes them when done.
class SenhaBytes {
public:
    explicit SenhaBytes(const QString& senha) : bytes_(senha.toUtf8()) {}
    ~SenhaBytes() { OPENSSL_cleanse(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SenhaBytes(const SenhaBytes&) = delete;
    SenhaBytes& operator=(const SenhaBytes&) = delete;
    const char* dados() const { return bytes_.isEmpty() ? nullptr : bytes_.constData(); }
    int tamanho() const { return static_cast<int>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// DER encoding of a certificate.
QByteArray DerDoCertificado(X509* certificado);
// The text of the last OpenSSL errors (empties the thread's error queue).
QString UltimoErroOpenSSL();

}  // namespace tarvo::seguranca
