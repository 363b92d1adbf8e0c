#pragma once

#include <QString>

namespace tarvo::ui {

// A text as the look-ups compare it: upper case and without accents ("São Paulo" and
// "SAO PAULO" compare equal).
QString textoComparavel(const QString& texto);

}  // namespace tarvo::ui
