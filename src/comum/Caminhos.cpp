/*
 * Joins path parts and adds a trailing separator. Backslashes become slashes first, the decision
 * is made on that slash form, and only the result is converted to native separators.
 */
#include "comum/Caminhos.h"

#include <QDir>

namespace tarvo {

namespace {
QString normaliza(const QString& parte)
{
    QString resultado = parte;
    resultado.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return resultado;
}
}  // namespace

QString combinaCaminho(const QString& primeiro, const QString& segundo)
{
    const QString a = normaliza(primeiro);
    const QString b = normaliza(segundo);
    // A second part that starts with a slash, or an empty first part, returns the second part as
    // it is. For example, "dados" and "xml\a.xml" give "dados/xml/a.xml" before native conversion.
    if (b.startsWith(QLatin1Char('/')) || a.isEmpty())
        return QDir::toNativeSeparators(b);
    if (b.isEmpty())
        return QDir::toNativeSeparators(a);
    return QDir::toNativeSeparators(a.endsWith(QLatin1Char('/')) ? a + b : a + QLatin1Char('/') + b);
}

QString comBarraFinal(const QString& pasta)
{
    const QString p = normaliza(pasta);
    return QDir::toNativeSeparators(p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'));
}

}  // namespace tarvo
