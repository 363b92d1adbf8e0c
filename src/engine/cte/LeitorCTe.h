#pragma once

#include "engine/cte/TCTe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::cte {

// Reads one CT-e or CT-e OS (bare or inside its processed wrapper) into the
// model: infCte, infCTeSupl, the signature texts and, from protCTe, procCTe.
// Raises a clear message when the text is not XML or holds no CT-e.
void LerXmlCTe(const QByteArray& xml, TCTe& cte);

}  // namespace tarvo::cte

namespace tarvo::cte {

// Cuts a text holding one or more CT-e documents (bare or processed) into one
// text per document; the XML declaration and line breaks are dropped.
QStringList SeparaDocumentos(const QString& xml);

}  // namespace tarvo::cte
