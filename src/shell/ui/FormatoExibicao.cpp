/*
 * Formats field values for display with one fixed Brazilian locale, whatever the machine's
 * settings.
 */
#include "shell/ui/FormatoExibicao.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::ui {

QLocale localeBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString textoExibicao(const QVariant& valor)
{
    // A null value and an invalid one both show as empty text.
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case QMetaType::Double:
        case QMetaType::Float:
            // Fixed notation with two places in the Brazilian locale: 1234.5 shows as "1.234,50".
            return localeBrasil().toString(valor.toDouble(), 'f', 2);
        default:
            return valor.toString();
    }
}

}  // namespace tarvo::ui
