/*
 * Wraps a QPainter so that reports draw in millimetres and points. Every coordinate is multiplied
 * by pxPorMm_, which is derived from the device's logical horizontal DPI and used for both axes.
 * The drawing methods set their own pen, brush and font on each call, so no painter state is
 * relied on between calls. The measuring methods (larguraTexto, alturaTexto, linhas,
 * tamanhoQueCabe) build the same fonts on the same device that texto uses, so the sizes they
 * return match what is drawn. campo, campoEmLinha, rotuloValor and marcaDagua measure first and
 * then shrink text to fit their boxes.
 */
#include "engine/impressao/Folha.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QPaintDevice>
#include <QPen>
#include <QTextLayout>

namespace tarvo::impressao {

namespace {

constexpr double kMmPorPolegada = 25.4;
constexpr int kQuebra = Qt::TextWordWrap;

}  // namespace

Folha::Folha(QPainter& painter, QSizeF tamanhoMm)
    : p_(painter), tamanho_(tamanhoMm), pxPorMm_(painter.device()->logicalDpiX() / kMmPorPolegada)
{
    p_.setRenderHint(QPainter::Antialiasing, false);
}

QFont Folha::fonte(double pt, bool negrito) const
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(negrito);
    // No shaping: letters are never joined into ligatures ("fi"), so the text of the PDF can
    // be searched and copied as written.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QFont Folha::fonteMono(double pt, bool negrito) const
{
    QFont f = fonte(pt, negrito);
    f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

QRectF Folha::emPixels(const QRectF& mm) const
{
    return {mm.x() * pxPorMm_, mm.y() * pxPorMm_, mm.width() * pxPorMm_, mm.height() * pxPorMm_};
}

void Folha::caixa(const QRectF& r, double espessuraMm)
{
    // The pen width is converted as well; the default 0.2 mm is about 2.4 px at 300 dpi.
    p_.setPen(QPen(Qt::black, espessuraMm * pxPorMm_));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(emPixels(r));
}

void Folha::linha(QPointF a, QPointF b, bool tracejada)
{
    QPen caneta(Qt::black, 0.2 * pxPorMm_);
    if (tracejada)
        caneta.setStyle(Qt::DashLine);
    p_.setPen(caneta);
    // The points are scaled by multiplying the QPointF itself; the line width is fixed at 0.2 mm.
    p_.drawLine(a * pxPorMm_, b * pxPorMm_);
}

void Folha::preenche(const QRectF& r, const QColor& cor)
{
    p_.fillRect(emPixels(r), cor);
}

void Folha::faixa(const QRectF& r, const QString& titulo, double pt)
{
    preenche(r, QColor(225, 225, 225));
    caixa(r);
    texto(r, titulo, pt, true, Qt::AlignCenter);
}

void Folha::campo(const QRectF& r, const QString& rotulo, const QString& valor, double pt, bool negrito,
                  Qt::Alignment alinhamento)
{
    caixa(r);
    // Inner padding of 0.6 mm at the sides and 0.3 mm at the top and bottom keeps the text off the
    // border.
    const QRectF interno = r.adjusted(0.6, 0.3, -0.6, -0.3);
    // A long caption keeps to one line by getting smaller.
    const double larguraRotulo = larguraTexto(rotulo, ptRotulo_);
    const double alvo = interno.width() * 0.95;  // room for rounding at small sizes
    texto(interno, rotulo,
          larguraRotulo > alvo ? std::max(ptRotulo_ * 0.7, ptRotulo_ * alvo / larguraRotulo) : ptRotulo_);
    // The value starts ptRotulo_ × 0.46 mm down (2.3 mm at 5 pt), measured from the nominal
    // caption size even when the caption was shrunk.
    const QRectF areaValor = interno.adjusted(0, ptRotulo_ * 0.46, 0, 0);
    // A value of one line keeps to one line while a size of at least 5 pt allows it.
    const double umaLinha =
        valor.contains(u'\n') ? 0 : pt * areaValor.width() * 0.95 / larguraTexto(valor, pt, negrito);
    // Below 5 pt a single line is abandoned, and the value is wrapped at the largest size whose
    // height fits.
    const double tamanho = umaLinha >= 5 ? std::min(pt, umaLinha) : tamanhoQueCabe(areaValor, valor, pt, 5, negrito);
    texto(areaValor, valor, tamanho, negrito, alinhamento | Qt::AlignTop);
}

void Folha::campoEmLinha(const QRectF& r, const QString& rotulo, const QString& valor, double pt, bool negrito)
{
    caixa(r);
    const QString r1 = rotulo + QStringLiteral("  ");
    const double larguraRotulo = larguraTexto(r1, ptRotulo_, true);
    // The 1.2 mm matches the side padding, and 3 % is held back for rounding. The label is
    // measured in bold at ptRotulo_ with two trailing blanks as a gap.
    const double disponivel = (r.width() - 1.2 - larguraRotulo) * 0.97;
    const double larguraValor = larguraTexto(valor, pt, negrito);
    const double tamanho = larguraValor > disponivel ? std::max(5.0, pt * disponivel / larguraValor) : pt;
    // total is the label plus the value at its final size, capped at the room left, so the pair is
    // centred as one block.
    const double total = larguraRotulo + std::min(larguraValor * tamanho / pt, disponivel);
    const double x = r.center().x() - total / 2;
    texto(QRectF(x, r.y(), larguraRotulo + 1, r.height()), r1, ptRotulo_, true, Qt::AlignLeft | Qt::AlignVCenter);
    texto(QRectF(x + larguraRotulo, r.y(), total - larguraRotulo + 1, r.height()), valor, tamanho, negrito,
          Qt::AlignLeft | Qt::AlignVCenter);
}

void Folha::texto(const QRectF& r, const QString& t, double pt, bool negrito, Qt::Alignment alinhamento)
{
    // Empty texts return before the pen or font is changed.
    if (t.isEmpty())
        return;
    p_.setPen(Qt::black);
    p_.setFont(fonte(pt, negrito));
    // Word wrapping is always OR-ed into the caller's alignment.
    p_.drawText(emPixels(r), int(alinhamento) | kQuebra, t);
}

void Folha::textoMono(const QRectF& r, const QString& t, double pt, bool negrito)
{
    p_.setPen(Qt::black);
    p_.setFont(fonteMono(pt, negrito));
    // Unlike texto, this does not wrap, and it draws even an empty string.
    p_.drawText(emPixels(r), Qt::AlignLeft | Qt::AlignVCenter, t);
}

double Folha::alturaTexto(const QString& t, double larguraMm, double pt, bool negrito) const
{
    if (t.isEmpty())
        return 0;
    const QFontMetricsF m(fonte(pt, negrito), p_.device());
    // A height of 1e9 px stands in for an unbounded box, so only the width limits the wrapping.
    const QRectF caixa = m.boundingRect(QRectF(0, 0, larguraMm * pxPorMm_, 1e9), kQuebra, t);
    return caixa.height() / pxPorMm_;
}

double Folha::larguraTexto(const QString& t, double pt, bool negrito) const
{
    const QFontMetricsF m(fonte(pt, negrito), p_.device());
    return m.horizontalAdvance(t) / pxPorMm_;
}

double Folha::tamanhoQueCabe(const QRectF& r, const QString& t, double pt, double minimo, bool negrito) const
{
    // The sizes tried go down in steps of 0.5 pt, and minimo itself is returned untested. Example:
    // pt 7 and minimo 5 try 7, 6.5, 6 and 5.5, then give 5. The 0.01 mm slack absorbs rounding.
    for (double tamanho = pt; tamanho > minimo; tamanho -= 0.5)
        if (alturaTexto(t, r.width(), tamanho, negrito) <= r.height() + 0.01)
            return tamanho;
    return minimo;
}

QStringList Folha::linhas(const QString& t, double larguraMm, double pt, bool negrito) const
{
    QStringList saida;
    const QFont f = fonte(pt, negrito);
    for (const QString& paragrafo : t.split(u'\n')) {
        // An empty paragraph still yields an empty entry, so blank lines from consecutive '\n'
        // survive.
        if (paragrafo.isEmpty()) {
            saida << QString();
            continue;
        }
        QTextLayout layout(paragrafo, f, p_.device());
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(larguraMm * pxPorMm_);
            // Each line's text is cut from the paragraph and trimmed, which removes the blank at
            // which it broke.
            saida << paragrafo.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return saida;
}

void Folha::rotuloValor(QPointF origem, double larguraMm, const QString& rotulo, const QString& valor, double pt)
{
    const QString r = rotulo + QStringLiteral(": ");
    // Example: 6.5 pt gives a 5.5 pt caption, and 6 pt gives 5 pt.
    const double ptRotulo = std::min(5.5, pt - 1);
    const double rotuloMm = larguraTexto(r, ptRotulo, true);
    // The line height is pt × 0.3528 mm per point × 1.35 spacing; 6.5 pt gives about 3.1 mm.
    const double altura = pt * 0.3528 * 1.35;
    p_.setPen(Qt::black);
    p_.setFont(fonte(ptRotulo, true));
    p_.drawText(emPixels(QRectF(origem.x(), origem.y(), rotuloMm + 1, altura)), Qt::AlignLeft | Qt::AlignVCenter, r);
    const double resto = std::max(0.0, larguraMm - rotuloMm);
    const double largura = larguraTexto(valor, pt);
    // The value shrinks proportionally down to 5 pt, and elidedText then cuts anything still too
    // wide with an ellipsis.
    const QFont f = fonte(largura > resto ? std::max(5.0, pt * resto / largura) : pt);
    p_.setFont(f);
    const QString cortado = QFontMetricsF(f, p_.device()).elidedText(valor, Qt::ElideRight, resto * pxPorMm_);
    p_.drawText(emPixels(QRectF(origem.x() + rotuloMm, origem.y(), resto, altura)), Qt::AlignLeft | Qt::AlignVCenter,
                cortado);
}

void Folha::imagem(const QRectF& r, const QImage& imagem)
{
    // The image is scaled to fit inside r, but it is anchored at the top-left corner, not centred.
    const QSizeF tamanho = QSizeF(imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
    p_.drawImage(emPixels(QRectF(r.topLeft(), tamanho)), imagem);
}

void Folha::marcaDagua(const QRectF& area, const QString& t)
{
    constexpr double kMaximo = 22;
    constexpr double kMmPorPonto = 25.4 / 72;
    // The smallest of three limits wins: 22 pt, 95 % of the width, and the area's height over 1.3
    // lines. Example: a text 300 mm wide at 22 pt in a 180 × 40 mm area gets 22 × 171 / 300 ≈ 12.5
    // pt.
    const double pt = std::min(
        {kMaximo, kMaximo * area.width() * 0.95 / larguraTexto(t, kMaximo, true), area.height() / (kMmPorPonto * 1.3)});
    p_.setPen(QColor(160, 160, 160));
    p_.setFont(fonte(pt, true));
    p_.drawText(emPixels(area), Qt::AlignCenter, t);
}

}  // namespace tarvo::impressao
