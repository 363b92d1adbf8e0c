/*
 * Builds the look-ups' comparison key: canonical decomposition splits an accented letter into its
 * base letter and combining marks, the marks are dropped, and the rest is upper-cased, so "é"
 * becomes "e" plus a mark, then "E".
 */
#include "shell/ui/TextoComparavel.h"

namespace tarvo::ui {

QString textoComparavel(const QString& texto)
{
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString semAcentos;
    semAcentos.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            semAcentos += c;
    return semAcentos.toUpper();
}

}  // namespace tarvo::ui
