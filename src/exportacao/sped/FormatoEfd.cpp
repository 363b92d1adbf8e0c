/*
 * Formats amounts, dates and layout codes the way EFD fields expect, with no dependence on locale.
 */
#include "exportacao/sped/FormatoEfd.h"

#include <algorithm>
#include <cmath>

namespace tarvo::sped {

qint64 centavos(double valor)
{
    // Rounding to four places first drops binary noise. Example: 2.675 stored just under becomes
    // 26750, then (26750+50)/100 = 268 cents; -2.675 gives -268.
    const qint64 quatroCasas = std::llround(valor * 10000.0);
    const qint64 absoluto = quatroCasas < 0 ? -quatroCasas : quatroCasas;
    const qint64 arredondado = (absoluto + 50) / 100;
    return quatroCasas < 0 ? -arredondado : arredondado;
}

QString valorEfd(qint64 centavos)
{
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2,%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString dataEfd(const QDate& data)
{
    return data.toString(QStringLiteral("ddMMyyyy"));
}

QString mesAnoEfd(const QDate& data)
{
    return data.toString(QStringLiteral("MMyyyy"));
}

QString codigoVersaoLeiaute(const QDate& fimPeriodo)
{
    // A period ending in 2023 gives 13+4 = 17, written "017"; years before 2019 clamp to "013".
    const int codigo = 13 + std::clamp(fimPeriodo.year() - 2019, 0, 7);
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}

}  // namespace tarvo::sped
