/*
 * Computes digests, RSA signatures and HMACs of bytes, streams or files, and checks digests and
 * signatures, all on OpenSSL. The stream and file variants read everything into memory and pass it
 * to the byte-array CalcHash. Signing goes through ComChave, which needs the private key;
 * verifying needs only the loaded certificate's public key. Results are returned in the requested
 * encoding by Formata.
 */
#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/CertificadoDigital.h"
#include "engine/seguranca/Criptografia.h"
#include "engine/seguranca/TDFeSSL.h"

#include <QFile>
#include <QIODevice>

#include <openssl/hmac.h>

namespace tarvo {

namespace {

// For example, the bytes 0xAB 0x01 give "AB01" in hexadecimal, "qwE=" in Base64, and the bytes
// unchanged as binary.
QByteArray Formata(const QByteArray& bytes, TSSLHashOutput saida)
{
    switch (saida) {
        case TSSLHashOutput::outHexa:
            return bytes.toHex().toUpper();
        case TSSLHashOutput::outBase64:
            return bytes.toBase64().trimmed();
        case TSSLHashOutput::outBinary:
            break;
    }
    return bytes;
}

}  // namespace

QByteArray TDFeSSL::CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assinar)
{
    ExigeCriptografia();
    const EVP_MD* algoritmo = seguranca::AlgoritmoHash(digest);
    if (!assinar)
        return Formata(seguranca::Resumo(algoritmo, dados), saida);
    QByteArray assinatura;
    ComChave([&](const seguranca::CertificadoDigital& certificado) {
        assinatura = seguranca::AssinaRsa(certificado.chave(), algoritmo, dados);
    });
    return Formata(assinatura, saida);
}

QByteArray TDFeSSL::CalcHash(QIODevice* stream, TSSLDgst digest, TSSLHashOutput saida, bool assinar)
{
    // Seekable devices are rewound, so a file already read is still hashed whole; an empty read is
    // an error instead of the digest of nothing.
    if (!stream || !stream->isReadable())
        throw EFiscException(QStringLiteral("Stream inválido"));
    if (!stream->isSequential())
        stream->seek(0);
    const QByteArray dados = stream->readAll();
    if (dados.isEmpty())
        throw EFiscException(QStringLiteral("Stream vazio"));
    return CalcHash(dados, digest, saida, assinar);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& arquivo, TSSLDgst digest, TSSLHashOutput saida, bool assinar)
{
    QFile entrada(arquivo);
    // Any open failure, including a permission error, is reported as not found.
    if (!entrada.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
    return CalcHash(&entrada, digest, saida, assinar);
}

bool TDFeSSL::ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado)
{
    ExigeCriptografia();
    const EVP_MD* algoritmo = seguranca::AlgoritmoHash(digest);
    if (!assinado)
        return seguranca::Resumo(algoritmo, dados) == hash;
    // Uses only the public key, so a certificate loaded by CarregarCertificadoPublico is enough.
    CarregarCertificadoSeNecessario();
    return seguranca::VerificaRsa(X509_get0_pubkey(certificado_->x509()), algoritmo, dados, hash);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest, TSSLHashOutput saida)
{
    ExigeCriptografia();
    // EVP_MAX_MD_SIZE holds the largest digest; tamanho gives the real length, for example 32
    // bytes for SHA-256.
    unsigned char resultado[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!HMAC(seguranca::AlgoritmoHash(digest), chave.constData(), static_cast<int>(chave.size()),
              reinterpret_cast<const unsigned char*>(dados.constData()), static_cast<size_t>(dados.size()), resultado,
              &tamanho))
        throw EFiscException(QStringLiteral("Algoritmo de hash não suportado"));
    return Formata(QByteArray(reinterpret_cast<const char*>(resultado), static_cast<qsizetype>(tamanho)), saida);
}

}  // namespace tarvo
