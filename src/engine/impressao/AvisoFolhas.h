#pragma once

#include <QPainter>
#include <QSizeF>
#include <QString>

// A notice the process paints across every sheet it prints (the training mode's, for
// instance), whatever the report.
namespace tarvo::impressao {

// Empty: no notice.
void DefineAvisoFolhas(const QString& texto);
QString AvisoFolhas();

// The notice over the sheet just painted, its printable area `areaMm` (nothing when unset).
void PintaAvisoFolha(QPainter& painter, QSizeF areaMm);

}  // namespace tarvo::impressao
