#pragma once

#include <QLocale>
#include <QVariant>

namespace tarvo::ui {

// The Brazilian locale of every window, whatever the machine's.
QLocale localeBrasil();

// A field value as shown in grids and edit boxes: dates dd/mm/yyyy, decimals with comma and
// two places, NULL as empty text.
QString textoExibicao(const QVariant& valor);

}  // namespace tarvo::ui
