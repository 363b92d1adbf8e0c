/*
 * Validates a period given as two dates, and builds the whole-month period from a year-month text.
 */
#include "exportacao/sped/PeriodoSped.h"

#include <QRegularExpression>

namespace tarvo::sped {

QString problemaPeriodo(const PeriodoSped& periodo)
{
    if (!periodo.inicio.isValid())
        return QStringLiteral("Informe a data inicial das informações contidas no arquivo!");
    if (!periodo.fim.isValid())
        return QStringLiteral("Informe a data final das informações contidas no arquivo!");
    if (periodo.fim < periodo.inicio)
        return QStringLiteral("A data final deve ser maior que a data inicial!");
    // The checks run in order, so only the first problem is reported. The same month number in
    // different years fails here.
    if (periodo.fim.year() != periodo.inicio.year() || periodo.fim.month() != periodo.inicio.month())
        return QStringLiteral("O período do arquivo deve estar dentro de um único mês!");
    return {};
}

std::optional<PeriodoSped> mesInteiro(const QString& texto)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto achado = formato.match(texto);
    if (!achado.hasMatch())
        return std::nullopt;
    // The pattern accepts any two digits, so a month of 00 or 13 makes an invalid date and returns
    // nothing.
    const QDate inicio(achado.captured(1).toInt(), achado.captured(2).toInt(), 1);
    if (!inicio.isValid())
        return std::nullopt;
    // The last day is the first of the next month minus one day, so a leap-year February ends on
    // the 29th.
    return PeriodoSped{inicio, inicio.addMonths(1).addDays(-1)};
}

}  // namespace tarvo::sped
