#pragma once

#include "relatorios/DadosRelatorio.h"

#include <QColor>
#include <QHash>
#include <QImage>

namespace tarvo::relatorios {

// The month at a glance: documents and value per emission day, stacked by status, side by side.
// `documento` names the field that tells documents apart (a document may take several lines);
// the colours of the template's statuses are kept, the others get colours of their own.
QImage GraficoStatus(const TabelaRelatorio& linhas, const QString& documento, const QHash<QString, QColor>& cores);

}  // namespace tarvo::relatorios
