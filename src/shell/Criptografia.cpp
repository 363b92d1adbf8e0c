#include "shell/Criptografia.h"

namespace tarvo {

namespace {

// The partner of `c` in a pair of alphabets, or 0 when it belongs to neither.
char16_t parceiro(char16_t c, std::u16string_view claro, std::u16string_view cifrado)
{
    if (const size_t i = claro.find(c); i != std::u16string_view::npos)
        return cifrado[i];
    if (const size_t i = cifrado.find(c); i != std::u16string_view::npos)
        return claro[i];
    return 0;
}

}  // namespace

QString Criptografar(const QString& texto)
{
    QString resultado;
    for (const QChar c : texto.trimmed()) {
        char16_t trocado = parceiro(c.unicode(), alfabetos::Par1Claro, alfabetos::Par1Cifrado);
        if (trocado == 0)
            trocado = parceiro(c.unicode(), alfabetos::Par2Claro, alfabetos::Par2Cifrado);
        if (trocado != 0)
            resultado += QChar(trocado);
    }
    return resultado;
}

bool PodeCriptografar(const QString& texto)
{
    return Criptografar(Criptografar(texto)) == texto;
}

}  // namespace tarvo
