#pragma once

#include <QString>

namespace tarvo {

// Joins two path parts: a rooted second part wins; otherwise one separator is put between
// them when the first does not end in one. Backslashes of stored Windows-style relative
// parts become the platform's separator.
QString combinaCaminho(const QString& primeiro, const QString& segundo);

// The folder with a trailing separator.
QString comBarraFinal(const QString& pasta);

}  // namespace tarvo
