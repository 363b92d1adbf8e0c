/*
 * Encrypts and decrypts secret strings with AES-256-GCM under the station's key, kept as base64 in
 * the local configuration. A stored value is "enc1:" followed by the base64 of the nonce, the
 * ciphertext and the tag in that order; decifra hands back any value without that prefix
 * unchanged. Key bytes and clear text are held in Sensivel, which wipes them when destroyed, and
 * every library failure becomes an ErroSegredo carrying OpenSSL's last error.
 */
#include "shell/CofreSegredos.h"

#include "engine/seguranca/OpenSSLPtr.h"
#include "shell/ConfiguracaoLocal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tarvo {

namespace {

const QString kPrefixo = QStringLiteral("enc1:");
// A 32-byte key for AES-256, a 12-byte nonce and a 16-byte tag; tamanhoCifrado and decifra's size
// check depend on these sizes.
constexpr int kTamanhoChave = 32;
constexpr int kTamanhoNonce = 12;
constexpr int kTamanhoTag = 16;

using CifraCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, seguranca::LiberaOpenSSL<EVP_CIPHER_CTX_free>>;

unsigned char* bytes(QByteArray& dados)
{
    return reinterpret_cast<unsigned char*>(dados.data());
}

const unsigned char* bytes(const QByteArray& dados)
{
    return reinterpret_cast<const unsigned char*>(dados.constData());
}

// Key bytes and clear text are wiped from memory when they go.
struct Sensivel {
    QByteArray dados;
    // OPENSSL_cleanse is used because a plain memset before freeing may be optimised away.
    ~Sensivel() { OPENSSL_cleanse(dados.data(), static_cast<size_t>(dados.size())); }
};

[[noreturn]] void falhaBiblioteca()
{
    throw ErroSegredo(QStringLiteral("falha da biblioteca de criptografia (%1).").arg(seguranca::UltimoErroOpenSSL()));
}

QByteArray aleatorio(int tamanho)
{
    QByteArray dados(tamanho, Qt::Uninitialized);
    // A failure throws, so the caller never receives an unfilled buffer.
    if (RAND_bytes(bytes(dados), tamanho) != 1)
        falhaBiblioteca();
    return dados;
}

CifraCtxPtr novoContexto()
{
    CifraCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        falhaBiblioteca();
    return ctx;
}

}  // namespace

CofreSegredos::CofreSegredos(QString chave) : m_chave(std::move(chave)) {}

CofreSegredos CofreSegredos::daEstacao(const QString& pastaAplicacao)
{
    return CofreSegredos(ConfiguracaoLocal::le(pastaAplicacao).chaveSegredos);
}

QString CofreSegredos::novaChave()
{
    // 32 random bytes encoded as 44 base64 characters; the raw bytes are wiped after encoding.
    const Sensivel chave{aleatorio(kTamanhoChave)};
    return QString::fromLatin1(chave.dados.toBase64());
}

int CofreSegredos::tamanhoCifrado(int bytes)
{
    // Base64 turns each started group of three bytes into four characters. For 10 bytes: 12 + 10 +
    // 16 = 38 bytes, (38 + 2) / 3 = 13 groups, 52 characters, plus 5 for the prefix gives 57.
    return int(kPrefixo.size()) + 4 * ((kTamanhoNonce + bytes + kTamanhoTag + 2) / 3);
}

QByteArray CofreSegredos::chave() const
{
    // The key must be copied, not generated, because values written under one key decrypt only
    // under the same key.
    if (m_chave.isEmpty())
        throw ErroSegredo(
            QStringLiteral("esta estação não tem chave de segredos (ChaveSegredos em cnfquiral.ini); copie-a de "
                           "uma estação que já trabalha com este banco de dados."));
    // Strict decoding: any character outside base64, or a result other than 32 bytes, is rejected.
    const auto decodificada =
        QByteArray::fromBase64Encoding(m_chave.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada || decodificada.decoded.size() != kTamanhoChave)
        throw ErroSegredo(
            QStringLiteral("a chave de segredos desta estação (ChaveSegredos em cnfquiral.ini) é inválida."));
    return decodificada.decoded;
}

QString CofreSegredos::cifra(const QString& segredo) const
{
    const Sensivel chave{this->chave()};
    const Sensivel claro{segredo.toUtf8()};
    // A fresh nonce for every call, so the same secret gives a different stored value each time.
    const QByteArray nonce = aleatorio(kTamanhoNonce);
    // GCM output is as long as its input, so a buffer sized like the clear text holds the whole
    // ciphertext.
    QByteArray cifrado(claro.dados.size(), Qt::Uninitialized);
    QByteArray tag(kTamanhoTag, Qt::Uninitialized);
    const CifraCtxPtr ctx = novoContexto();
    int escrito = 0;
    int fim = 0;
    if (EVP_EncryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), bytes(chave.dados), bytes(nonce), nullptr) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(cifrado), &escrito, bytes(claro.dados), int(claro.dados.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(cifrado) + escrito, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTamanhoTag, tag.data()) != 1)
        falhaBiblioteca();
    // Concatenated as nonce, ciphertext and tag, the layout decifra splits again.
    return kPrefixo + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

QString CofreSegredos::decifra(const QString& gravado) const
{
    // A value without the prefix is returned as it is.
    if (!gravado.startsWith(kPrefixo))
        return gravado;
    const auto decodificado = QByteArray::fromBase64Encoding(gravado.mid(kPrefixo.size()).toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes, the nonce and the tag, are needed; this is checked before the key is
    // read, so a damaged value is reported even on a station that has no key.
    if (!decodificado || decodificado.decoded.size() < kTamanhoNonce + kTamanhoTag)
        throw ErroSegredo(QStringLiteral("o valor gravado está danificado."));
    const Sensivel chave{this->chave()};
    const QByteArray& dados = decodificado.decoded;
    const QByteArray nonce = dados.left(kTamanhoNonce);
    // The middle part between nonce and tag; it is empty for an empty secret.
    const QByteArray cifrado = dados.mid(kTamanhoNonce, dados.size() - kTamanhoNonce - kTamanhoTag);
    QByteArray tag = dados.right(kTamanhoTag);
    Sensivel claro{QByteArray(cifrado.size(), Qt::Uninitialized)};
    const CifraCtxPtr ctx = novoContexto();
    int escrito = 0;
    int fim = 0;
    if (EVP_DecryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), bytes(chave.dados), bytes(nonce), nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(claro.dados), &escrito, bytes(cifrado), int(cifrado.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTamanhoTag, tag.data()) != 1)
        falhaBiblioteca();
    // The tag fails alike for another key and for an altered value: the two cannot be told apart.
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(claro.dados) + escrito, &fim) != 1)
        throw ErroSegredo(
            QStringLiteral("a chave de segredos desta estação difere da usada ao gravá-la (ou o valor gravado foi "
                           "alterado)."));
    // The clear bytes are read back as UTF-8, as cifra wrote them.
    return QString::fromUtf8(claro.dados);
}

}  // namespace tarvo
