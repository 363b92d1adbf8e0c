#pragma once

#include "engine/impressao/TFiscDFeReport.h"

#include <QList>
#include <QString>

namespace tarvo::cte {

// The print margins of the installation, at start-up. Reads section "MARGENS" of "ConfigImpressao.ini" in `pasta` (keys
// MargemInferior, MargemSuperior, MargemEsquerda, MargemDireita; missing or unreadable values keep the report's current
// margins), applies the margins to `principal` and copies them to `outros`, then writes the four values back to the
// file.
void ConfiguraMargens(const QString& pasta, impressao::TFiscDFeReport& principal,
                      const QList<impressao::TFiscDFeReport*>& outros = {});

}  // namespace tarvo::cte
