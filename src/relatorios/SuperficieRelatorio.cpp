/*
 * Fits one line of text into a rectangle in millimetres: it measures and, if needed, cuts the text
 * with the report fonts, then places it by the alignment flags and hands it to the surface.
 */
#include "relatorios/SuperficieRelatorio.h"

namespace tarvo::relatorios {

void Escreve(SuperficieRelatorio& superficie, FontesRelatorio& fontes, const QRectF& r, const QString& texto, double pt,
             bool negrito, Qt::Alignment alinhamento, const QColor& cor)
{
    if (texto.isEmpty())
        return;
    // Font measures are in em units, so one em is the point size in mm; for example, 10 pt gives
    // about 3.53 mm and a 50 mm box allows about 14.2 em.
    const double em = pt * kMmPorPonto;
    const TextoMedido medido = fontes.cabe(texto, negrito, r.width() / em);
    const double largura = medido.largura * em;
    double x = r.left();
    if (alinhamento & Qt::AlignRight)
        x = r.right() - largura;
    else if (alinhamento & Qt::AlignHCenter)
        x = r.left() + (r.width() - largura) / 2;
    const double ascendente = fontes.ascendente(negrito) * em;
    // By default the baseline sits one ascent below the top; vertical centring centres the
    // ascent-plus-descent box inside r.
    double base = r.top() + ascendente;
    if (alinhamento & Qt::AlignVCenter)
        base = r.top() + (r.height() - ascendente - fontes.descendente(negrito) * em) / 2 + ascendente;
    superficie.texto(QPointF(x, base), medido, pt, negrito, cor);
}

}  // namespace tarvo::relatorios
