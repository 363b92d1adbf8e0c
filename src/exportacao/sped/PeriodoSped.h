#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tarvo::sped {

// The period of a file: whole days, from inicio to fim, inside one month.
struct PeriodoSped {
    QDate inicio;
    QDate fim;
};

// Why the period cannot make a file; empty when it can.
QString problemaPeriodo(const PeriodoSped& periodo);

// The whole month of "AAAA-MM"; nothing when the text is not a month.
std::optional<PeriodoSped> mesInteiro(const QString& texto);

}  // namespace tarvo::sped
