#pragma once

#include "relatorios/FontesRelatorio.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

namespace tarvo::relatorios {

// Where a report's sheets are drawn, in millimetres from the top-left corner of the printable
// area: the painter of the preview and the printer, or the report's own PDF writer.
class SuperficieRelatorio {
public:
    virtual ~SuperficieRelatorio() = default;
    // A text from its baseline's left end; a colour with alpha draws it translucent.
    virtual void texto(QPointF base, const TextoMedido& texto, double pt, bool negrito,
                       const QColor& cor = Qt::black) = 0;
    virtual void linha(QPointF a, QPointF b, bool tracejada) = 0;
    virtual void preenche(const QRectF& r, const QColor& cor) = 0;
    // The image stretched over r.
    virtual void imagem(const QRectF& r, const QImage& imagem) = 0;
};

constexpr double kMmPorPonto = 25.4 / 72;

// A text on one line inside r (mm), cut with "…" when it does not fit; sizes in points.
void Escreve(SuperficieRelatorio& superficie, FontesRelatorio& fontes, const QRectF& r, const QString& texto, double pt,
             bool negrito, Qt::Alignment alinhamento, const QColor& cor = Qt::black);

}  // namespace tarvo::relatorios
