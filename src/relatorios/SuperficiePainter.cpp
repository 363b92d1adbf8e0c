/*
 * Draws report sheets on a QPainter through an impressao::Folha built over the painter and the
 * printable area in millimetres. Lines and fills go straight to the Folha, while text and images
 * are placed through its millimetre-to-pixel conversion.
 */
#include "relatorios/SuperficiePainter.h"

namespace tarvo::relatorios {

SuperficiePainter::SuperficiePainter(QPainter& painter, QSizeF areaMm) : folha_(painter, areaMm) {}

void SuperficiePainter::texto(QPointF base, const TextoMedido& texto, double pt, bool negrito, const QColor& cor)
{
    QPainter& p = folha_.painter();
    p.setPen(cor);
    p.setFont(folha_.fonte(pt, negrito));
    // A zero-size rectangle at the baseline point is mapped to get its device position; drawText
    // with a point draws from the baseline.
    p.drawText(folha_.emPixels(QRectF(base, QSizeF())).topLeft(), texto.texto);
}

void SuperficiePainter::linha(QPointF a, QPointF b, bool tracejada)
{
    folha_.linha(a, b, tracejada);
}

void SuperficiePainter::preenche(const QRectF& r, const QColor& cor)
{
    folha_.preenche(r, cor);
}

void SuperficiePainter::imagem(const QRectF& r, const QImage& imagem)
{
    folha_.painter().drawImage(folha_.emPixels(r), imagem);
}

}  // namespace tarvo::relatorios
