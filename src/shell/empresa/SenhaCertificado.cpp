/*
 * Wraps CofreSegredos encryption of the certificate password with a size check against its storage
 * column and with messages meant for the operator.
 */
#include "shell/empresa/SenhaCertificado.h"

#include "shell/CofreSegredos.h"

namespace tarvo::empresa {

namespace {
constexpr int kTamanhoColuna = 255;
}

QString CifraSenhaCertificado(const CofreSegredos& cofre, const QString& senha)
{
    if (senha.isEmpty())
        return senha;
    // The check uses the UTF-8 byte count, so each accented letter, taking two bytes, lowers the
    // number of characters that fit.
    if (CofreSegredos::tamanhoCifrado(int(senha.toUtf8().size())) > kTamanhoColuna) {
        // Finds the largest byte count whose encrypted size still fits the 255-character column
        // and reports it as the limit.
        int maximo = 0;
        while (CofreSegredos::tamanhoCifrado(maximo + 1) <= kTamanhoColuna)
            ++maximo;
        throw ErroSegredo(QStringLiteral("A senha do certificado é longa demais para ser gravada cifrada: use no "
                                         "máximo %1 caracteres (menos, se tiver acentos).")
                              .arg(maximo));
    }
    try {
        return cofre.cifra(senha);
    } catch (const ErroSegredo& e) {
        throw ErroSegredo(QStringLiteral("Não foi possível cifrar a senha do certificado: ") + e.mensagem());
    }
}

QString DecifraSenhaCertificado(const CofreSegredos& cofre, const QString& gravada)
{
    try {
        return cofre.decifra(gravada);
    } catch (const ErroSegredo& e) {
        throw ErroSegredo(QStringLiteral("Não foi possível ler a senha do certificado: ") + e.mensagem());
    }
}

}  // namespace tarvo::empresa
