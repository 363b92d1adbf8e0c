/*
 * Builds CertificadoDigital values from PKCS#12 data, from a bare DER or PEM certificate, or from
 * a device key and session, and writes the certificate back out as PEM. DePkcs12 runs its steps in
 * order: parse, check the password against the MAC, extract key, certificate and chain, then
 * confirm the key belongs to the certificate. Each failing step raises EFiscException with one of
 * three fixed texts. Every failure path clears the OpenSSL error queue before throwing.
 */
#include "engine/seguranca/CertificadoDigital.h"

#include "engine/comum/ErroFiscal.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/provider.h>

#include <mutex>

namespace tarvo::seguranca {

namespace {

// CausaDoCertificadoLocal recognises these texts by fragment, so rewording them changes which
// cause the operator is shown.
const QString kDadosInvalidos = QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
const QString kSenhaErrada = QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada");
const QString kSemChave =
    QStringLiteral("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");

// Files exported by Windows and by most certifying authorities still protect the key
// with RC2/3DES, which OpenSSL 3 keeps in its legacy provider.
void CarregaProvedorLegado()
{
    static std::once_flag feito;
    // call_once loads the providers once per process, even with concurrent callers. Explicitly
    // loading any provider stops OpenSSL from loading default on its own, so default is loaded
    // too. Load results are not checked, and the queue is cleared.
    std::call_once(feito, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        ERR_clear_error();
    });
}

bool SenhaConfere(PKCS12* p12, const SenhaBytes& senha)
{
    // Without a MAC there is nothing to check the password against, so it passes here and
    // PKCS12_parse decides.
    if (!PKCS12_mac_present(p12))
        return true;
    if (PKCS12_verify_mac(p12, senha.dados(), senha.tamanho()))
        return true;
    // An empty password may have been written either as no password or as "".
    return senha.tamanho() == 0 && PKCS12_verify_mac(p12, "", 0);
}

}  // namespace

CertificadoDigital::CertificadoDigital(X509Ptr certificado, EvpPkeyPtr chave, PilhaX509Ptr cadeia)
    : certificado_(std::move(certificado)), chave_(std::move(chave)), cadeia_(std::move(cadeia))
{
}

CertificadoDigital CertificadoDigital::DePkcs12(const QByteArray& dados, const QString& senha)
{
    CarregaProvedorLegado();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.constData());
    // Empty data is refused without calling the parser. d2i_PKCS12 advances p, not dados.
    Pkcs12Ptr p12(dados.isEmpty() ? nullptr : d2i_PKCS12(nullptr, &p, dados.size()));
    if (!p12) {
        ERR_clear_error();
        throw EFiscException(kDadosInvalidos);
    }
    const SenhaBytes senhaBytes(senha);
    if (!SenhaConfere(p12.get(), senhaBytes)) {
        ERR_clear_error();
        throw EFiscException(kSenhaErrada);
    }
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    if (!PKCS12_parse(p12.get(), senhaBytes.dados(), &chave, &certificado, &cadeia)) {
        ERR_clear_error();
        // With a MAC the password was already confirmed, so the data is blamed. Without one the
        // password was never checked, so it is blamed.
        throw EFiscException(PKCS12_mac_present(p12.get()) ? kDadosInvalidos : kSenhaErrada);
    }
    // Ownership is taken before the key check, so key, certificate and chain are freed as the
    // exception below unwinds.
    CertificadoDigital resultado{X509Ptr(certificado), EvpPkeyPtr(chave), PilhaX509Ptr(cadeia)};
    if (!chave || !certificado || X509_check_private_key(certificado, chave) != 1) {
        ERR_clear_error();
        throw EFiscException(kSemChave);
    }
    return resultado;
}

CertificadoDigital CertificadoDigital::DeDer(const QByteArray& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509Ptr certificado(der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, der.size()));
    if (!certificado) {
        ERR_clear_error();
        throw EFiscException(QStringLiteral("Certificado inválido"));
    }
    return CertificadoDigital(std::move(certificado), nullptr, nullptr);
}

CertificadoDigital CertificadoDigital::DePem(const QByteArray& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    X509Ptr certificado(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!certificado) {
        ERR_clear_error();
        throw EFiscException(QStringLiteral("Certificado inválido"));
    }
    return CertificadoDigital(std::move(certificado), nullptr, nullptr);
}

CertificadoDigital CertificadoDigital::DeDispositivo(X509Ptr certificado, EvpPkeyPtr chave,
                                                     std::shared_ptr<void> sessao)
{
    CertificadoDigital resultado(std::move(certificado), std::move(chave), nullptr);
    // Set after construction because the private constructor takes no session.
    resultado.sessao_ = std::move(sessao);
    return resultado;
}

QByteArray CertificadoDigital::pem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), certificado_.get());
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    // The bytes are copied out of the memory BIO before BioPtr frees it at return.
    return QByteArray(dados, static_cast<qsizetype>(tamanho));
}

}  // namespace tarvo::seguranca
