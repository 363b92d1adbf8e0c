#pragma once

#include "engine/impressao/TFiscDFeReport.h"

#include <QList>
#include <QString>

namespace tarvo::impressao {

// Reads section "MARGENS" of "ConfigImpressao.ini" in `pasta` (keys MargemInferior,
// MargemSuperior, MargemEsquerda, MargemDireita; missing or unreadable values keep the
// report's current margins), applies the margins to `principal` and copies them to
// `outros`, then writes the four values back to the file.
void ConfiguraMargens(const QString& pasta, TFiscDFeReport& principal, const QList<TFiscDFeReport*>& outros = {});

}  // namespace tarvo::impressao
