/*
 * Joins the items with ";", quoting only the items that hold ";" or a double quote. For example,
 * a;b becomes "a;b", and an empty list gives an empty string.
 */
#include "cte/transmissao/ListaObservacoes.h"

namespace tarvo::cte {

QString ListaObservacoes::texto() const
{
    QStringList partes;
    partes.reserve(m_itens.size());
    for (const QString& item : m_itens) {
        if (item.contains(QLatin1Char(';')) || item.contains(QLatin1Char('"'))) {
            QString citado = item;
            citado.replace(QLatin1String("\""), QLatin1String("\"\""));
            partes.append(QLatin1Char('"') + citado + QLatin1Char('"'));
        } else {
            partes.append(item);
        }
    }
    return partes.join(QLatin1Char(';'));
}

}  // namespace tarvo::cte
