/*
 * Text helpers for building the CT-e: removing punctuation or non-digits, left padding, and number
 * formatting fixed to the Brazilian locale.
 */
#include "cte/transmissao/TextoCte.h"

#include <QLocale>

namespace tarvo::cte {

QString semPontuacao(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    // Keeps every other character, spaces and letters included: "12.345.678/0001-90" ->
    // "12345678000190".
    for (const QChar c : texto)
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(',') && c != QLatin1Char('/') &&
            c != QLatin1Char(':'))
            limpo.append(c);
    return limpo;
}

QString soDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    return digitos;
}

QString completaEsquerda(const QString& texto, int largura, QChar preenchimento)
{
    // rightJustified never truncates: "12345" at width 3 stays "12345".
    return texto.rightJustified(largura, preenchimento);
}

QLocale localeBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString formata2Casas(double valor)
{
    QLocale local = localeBrasil();
    // Without a group separator, 1234.5 becomes "1234,50" rather than "1.234,50".
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'f', 2);
}

QString formataMoeda(double valor)
{
    return QStringLiteral("R$ ") + localeBrasil().toString(valor, 'f', 2);
}

}  // namespace tarvo::cte
