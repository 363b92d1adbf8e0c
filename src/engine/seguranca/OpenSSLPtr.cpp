/*
 * Turns an X509 into its DER bytes, and turns the thread's OpenSSL error queue into one text.
 */
#include "engine/seguranca/OpenSSLPtr.h"

#include <openssl/err.h>

namespace tarvo::seguranca {

QByteArray DerDoCertificado(X509* certificado)
{
    unsigned char* dados = nullptr;
    // Given a null pointer, i2d_X509 allocates the output buffer. The bytes are copied into the
    // QByteArray and the buffer is freed. A failed encoding gives an empty array.
    const int tamanho = i2d_X509(certificado, &dados);
    if (tamanho <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char*>(dados), tamanho);
    OPENSSL_free(dados);
    return der;
}

QString UltimoErroOpenSSL()
{
    QString texto;
    char linha[256];
    // Errors are joined with "; ", oldest first, each cut to what fits in the 256-byte buffer.
    while (const unsigned long codigo = ERR_get_error()) {
        ERR_error_string_n(codigo, linha, sizeof linha);
        if (!texto.isEmpty())
            texto += QStringLiteral("; ");
        texto += QString::fromLatin1(linha);
    }
    return texto;
}

}  // namespace tarvo::seguranca
