/*
 * Wraps OpenSSL's EVP interface for hashing and signing. AlgoritmoHash maps a TSSLDgst setting to
 * an EVP_MD, which callers then pass to Resumo, AssinaRsa or VerificaRsa. Hashing and signing
 * failures raise EFiscException. Verification instead returns false and clears the error queue.
 */
#include "engine/seguranca/Criptografia.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/OpenSSLPtr.h"

#include <openssl/err.h>

namespace tarvo::seguranca {

const EVP_MD* AlgoritmoHash(TSSLDgst digest)
{
    const EVP_MD* algoritmo = nullptr;
    switch (digest) {
        case TSSLDgst::dgstMD5:
            algoritmo = EVP_md5();
            break;
        case TSSLDgst::dgstRMD160:
            algoritmo = EVP_ripemd160();
            break;
        case TSSLDgst::dgstSHA1:
            algoritmo = EVP_sha1();
            break;
        case TSSLDgst::dgstSHA256:
            algoritmo = EVP_sha256();
            break;
        case TSSLDgst::dgstSHA512:
            algoritmo = EVP_sha512();
            break;
        case TSSLDgst::dgstMD2:
        case TSSLDgst::dgstMD4:
        case TSSLDgst::dgstSHA:
            break;
    }
    // MD2, MD4 and SHA leave the pointer null and reach this raise, as does any enum value outside
    // the listed cases.
    if (!algoritmo)
        throw EFiscException(QStringLiteral("Algoritmo de hash não suportado"));
    return algoritmo;
}

QByteArray Resumo(const EVP_MD* algoritmo, const QByteArray& dados)
{
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // resumo has room for EVP_MAX_MD_SIZE bytes, enough for any digest, and tamanho receives the
    // real length: 32 for SHA-256, 16 for MD5.
    if (!EVP_Digest(dados.constData(), static_cast<size_t>(dados.size()), resumo, &tamanho, algoritmo, nullptr)) {
        ERR_clear_error();
        throw EFiscException(QStringLiteral("Algoritmo de hash não suportado"));
    }
    return QByteArray(reinterpret_cast<const char*>(resumo), static_cast<qsizetype>(tamanho));
}

QByteArray AssinaRsa(EVP_PKEY* chave, const EVP_MD* algoritmo, const QByteArray& dados)
{
    EvpMdCtxPtr contexto(EVP_MD_CTX_new());
    size_t tamanho = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(dados.constData());
    // Two passes are needed. This one, with a null output buffer, only reports the maximum
    // signature size. A null key raises before any OpenSSL call. No padding is set, so the key's
    // default applies.
    if (!chave || EVP_DigestSignInit(contexto.get(), nullptr, algoritmo, nullptr, chave) != 1 ||
        EVP_DigestSign(contexto.get(), nullptr, &tamanho, bytes, static_cast<size_t>(dados.size())) != 1)
        throw EFiscException(QStringLiteral("Erro ao assinar com a chave privada do certificado: ") +
                             UltimoErroOpenSSL());
    QByteArray assinatura(static_cast<qsizetype>(tamanho), Qt::Uninitialized);
    if (EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho, bytes,
                       static_cast<size_t>(dados.size())) != 1)
        throw EFiscException(QStringLiteral("Erro ao assinar com a chave privada do certificado: ") +
                             UltimoErroOpenSSL());
    // The second pass may write fewer bytes than the size first reported, so the buffer is cut to
    // the length actually written.
    assinatura.truncate(static_cast<qsizetype>(tamanho));
    return assinatura;
}

bool VerificaRsa(EVP_PKEY* chave, const EVP_MD* algoritmo, const QByteArray& dados, const QByteArray& assinatura)
{
    EvpMdCtxPtr contexto(EVP_MD_CTX_new());
    // A failed init short-circuits the verification. Any failure, including a malformed signature,
    // yields false rather than an exception.
    const bool confere =
        EVP_DigestVerifyInit(contexto.get(), nullptr, algoritmo, nullptr, chave) == 1 &&
        EVP_DigestVerify(contexto.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                         static_cast<size_t>(assinatura.size()),
                         reinterpret_cast<const unsigned char*>(dados.constData()),
                         static_cast<size_t>(dados.size())) == 1;
    // Cleared on both outcomes, so a mismatch leaves no queued error for a later UltimoErroOpenSSL
    // to report.
    ERR_clear_error();
    return confere;
}

}  // namespace tarvo::seguranca
