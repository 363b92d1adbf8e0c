/*
 * Reads a typed code as a 64-bit integer after trimming blanks. Text that is not a number gives an
 * invalid QVariant.
 */
#include "registers/PesquisaSql.h"

namespace tarvo {

QVariant CodigoDigitado(const QString& texto)
{
    bool numero = false;
    const qint64 codigo = texto.trimmed().toLongLong(&numero);
    return numero ? QVariant(codigo) : QVariant();
}

}  // namespace tarvo
