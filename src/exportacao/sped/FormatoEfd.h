#pragma once

#include <QDate>
#include <QString>

namespace tarvo::sped {

// Amounts are kept in cents: the stored value is taken to four decimals, then rounded half away
// from zero to two.
qint64 centavos(double valor);

// "1129998,99", "0,00", "-5,10": no thousands separator, decimal comma whatever the locale.
QString valorEfd(qint64 centavos);

// "ddmmaaaa".
QString dataEfd(const QDate& data);

// "mmaaaa".
QString mesAnoEfd(const QDate& data);

// The layout code in force for a period ending on the date: 013 for 2019, one more each year,
// 020 from 2026 on (the latest layout this program knows).
QString codigoVersaoLeiaute(const QDate& fimPeriodo);

}  // namespace tarvo::sped
