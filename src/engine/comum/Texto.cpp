/*
 * Small text helpers: digit and punctuation filters, left padding, and Brazilian number formatting
 * over one shared locale.
 */
#include "engine/comum/Texto.h"

namespace tarvo::texto {

QString soDigitos(const QString& texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    return digitos;
}

QString semPontuacao(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u'.' && c != u'-' && c != u',' && c != u'/' && c != u':')
            limpo.append(c);
    return limpo;
}

QString completaEsquerda(const QString& texto, int largura, QChar preenchimento)
{
    // rightJustified does not truncate: text longer than largura comes back unchanged.
    return texto.rightJustified(largura, preenchimento);
}

const QLocale& localeBrasil()
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil;
}

QString formata2Casas(double valor)
{
    // A copy, so turning off grouping here leaves the shared locale unchanged for formataMoeda,
    // which keeps the thousands separator.
    QLocale local = localeBrasil();
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'f', 2);
}

QString formataMoeda(double valor)
{
    return QStringLiteral("R$ ") + localeBrasil().toString(valor, 'f', 2);
}

}  // namespace tarvo::texto
