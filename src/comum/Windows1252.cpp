/*
 * Converts text between Qt strings and Windows-1252 bytes through iconv. Every sequence iconv
 * rejects becomes one '?' and conversion goes on, so one bad character does not stop the rest of
 * the text. deUtf8OuWindows1252 tries a strict UTF-8 decode first and falls back to the code page
 * for the whole buffer.
 */
#include "comum/Windows1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tarvo {

namespace {

// Bytes of the character that starts with `inicio` in the source encoding.
size_t tamanhoDoCaractere(char inicio, const char* codificacao)
{
    // Only UTF-8 sources have multibyte characters; for any other source, one rejected byte is
    // skipped.
    if (QByteArray(codificacao) != "UTF-8")
        return 1;
    const auto byte = static_cast<unsigned char>(inicio);
    // Lead bytes from 0xF0 start four bytes, from 0xE0 three and from 0xC0 two. A stray
    // continuation byte (0x80 to 0xBF) is skipped on its own.
    if (byte >= 0xF0)
        return 4;
    if (byte >= 0xE0)
        return 3;
    if (byte >= 0xC0)
        return 2;
    return 1;
}

QByteArray converte(const char* para, const char* de, const QByteArray& entrada)
{
    iconv_t cd = iconv_open(para, de);
    // If iconv cannot open this pair of encodings, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return entrada;
    // The buffer allows four output bytes per input byte plus 16. Any error other than a bad or
    // cut-off sequence, such as a full buffer, ends the loop and keeps what was already converted.
    QByteArray saida(entrada.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(entrada.constData());
    size_t restanteEntrada = size_t(entrada.size());
    char* out = saida.data();
    size_t restanteSaida = size_t(saida.size());
    while (restanteEntrada > 0) {
        if (iconv(cd, &in, &restanteEntrada, &out, &restanteSaida) != size_t(-1))
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte or character that cannot be converted becomes '?'.
        if (restanteSaida > 0) {
            *out++ = '?';
            --restanteSaida;
        }
        // The skip is capped by the bytes left, so a cut-off multibyte character at the end never
        // moves the pointer past the input.
        const size_t salto = std::min(restanteEntrada, tamanhoDoCaractere(*in, de));
        in += salto;
        restanteEntrada -= salto;
    }
    iconv_close(cd);
    saida.truncate(out - saida.data());
    return saida;
}

}  // namespace

QByteArray paraWindows1252(const QString& texto)
{
    return converte("WINDOWS-1252//TRANSLIT", "UTF-8", texto.toUtf8());
}

QString deWindows1252(const QByteArray& bytes)
{
    return QString::fromUtf8(converte("UTF-8", "WINDOWS-1252", bytes));
}

QString deUtf8OuWindows1252(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // One invalid sequence anywhere sends the whole buffer to Windows-1252; the two decodings are
    // never mixed.
    return utf8.hasError() ? deWindows1252(bytes) : texto;
}

}  // namespace tarvo
