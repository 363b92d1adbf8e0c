/*
 * Stores a password as its UTF-8 bytes XORed with a fresh random pad of the same length, and Texto
 * XORs the two again to recover it. Each temporary copy of the clear bytes is wiped with
 * OPENSSL_cleanse. Limpa wipes both arrays before each Define and on destruction.
 */
#include "engine/seguranca/SenhaEmbaralhada.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace tarvo::seguranca {

namespace {

// XOR byte by byte over the length of a. Applying the same pad twice restores the input: 0x41 ^
// 0x5C = 0x1D, and 0x1D ^ 0x5C = 0x41.
QByteArray Combina(const QByteArray& a, const QByteArray& b)
{
    QByteArray resultado(a.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < a.size(); ++i)
        resultado[i] = static_cast<char>(a[i] ^ b[i]);
    return resultado;
}

}  // namespace

SenhaEmbaralhada::~SenhaEmbaralhada()
{
    Limpa();
}

void SenhaEmbaralhada::Limpa()
{
    OPENSSL_cleanse(mascara_.data(), static_cast<size_t>(mascara_.size()));
    OPENSSL_cleanse(valor_.data(), static_cast<size_t>(valor_.size()));
    mascara_.clear();
    valor_.clear();
}

void SenhaEmbaralhada::Define(const QString& senha)
{
    Limpa();
    QByteArray texto = senha.toUtf8();
    // An empty password gives an empty pad and an empty value, so Texto returns an empty string.
    mascara_.resize(texto.size());
    RAND_bytes(reinterpret_cast<unsigned char*>(mascara_.data()), static_cast<int>(mascara_.size()));
    valor_ = Combina(texto, mascara_);
    OPENSSL_cleanse(texto.data(), static_cast<size_t>(texto.size()));
}

QString SenhaEmbaralhada::Texto() const
{
    QByteArray texto = Combina(valor_, mascara_);
    const QString senha = QString::fromUtf8(texto);
    OPENSSL_cleanse(texto.data(), static_cast<size_t>(texto.size()));
    return senha;
}

}  // namespace tarvo::seguranca
