#pragma once

#include "engine/impressao/Folha.h"
#include "relatorios/SuperficieRelatorio.h"

namespace tarvo::relatorios {

// The sheets on a painter: the preview and the printer.
class SuperficiePainter : public SuperficieRelatorio {
public:
    SuperficiePainter(QPainter& painter, QSizeF areaMm);

    void texto(QPointF base, const TextoMedido& texto, double pt, bool negrito, const QColor& cor) override;
    void linha(QPointF a, QPointF b, bool tracejada) override;
    void preenche(const QRectF& r, const QColor& cor) override;
    void imagem(const QRectF& r, const QImage& imagem) override;

private:
    impressao::Folha folha_;
};

}  // namespace tarvo::relatorios
