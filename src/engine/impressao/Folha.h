#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

// A sheet being painted, addressed in millimetres from the top-left corner of
// its printable area, whatever the device (PDF, printer, preview) and its
// resolution. Font sizes are in points.
namespace tarvo::impressao {

class Folha {
public:
    Folha(QPainter& painter, QSizeF tamanhoMm);

    QPainter& painter() { return p_; }
    const QSizeF& tamanho() const { return tamanho_; }
    double largura() const { return tamanho_.width(); }
    double altura() const { return tamanho_.height(); }

    QFont fonte(double pt, bool negrito = false) const;
    // Fixed-width: texts padded with blanks to line up keep their columns.
    QFont fonteMono(double pt, bool negrito = false) const;
    // Size of the captions of campo (5 pt unless set).
    void setPtRotulo(double pt) { ptRotulo_ = pt; }
    QRectF emPixels(const QRectF& mm) const;

    void caixa(const QRectF& r, double espessuraMm = 0.2);
    void linha(QPointF a, QPointF b, bool tracejada = false);
    void preenche(const QRectF& r, const QColor& cor);
    // A block title: grey bar with its caption in bold capitals, centred.
    void faixa(const QRectF& r, const QString& titulo, double pt = 6);
    // Caption in small capitals at the top of the box, the value under it.
    void campo(const QRectF& r, const QString& rotulo, const QString& valor, double pt = 7, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft);
    // A box with the caption and the value on one line, centred.
    void campoEmLinha(const QRectF& r, const QString& rotulo, const QString& valor, double pt, bool negrito = true);
    // Text inside r, wrapped at word boundaries.
    void texto(const QRectF& r, const QString& t, double pt, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    // One line of text in the fixed-width font.
    void textoMono(const QRectF& r, const QString& t, double pt, bool negrito = false);
    // Height (mm) that a wrapped text needs in the given width.
    double alturaTexto(const QString& t, double larguraMm, double pt, bool negrito = false) const;
    // Width (mm) of a single line of text.
    double larguraTexto(const QString& t, double pt, bool negrito = false) const;
    // Largest size between minimo and pt at which the text fits in r (minimo when none does).
    double tamanhoQueCabe(const QRectF& r, const QString& t, double pt, double minimo, bool negrito = false) const;
    // The text broken into the lines it takes in the given width ('\n' always breaks).
    QStringList linhas(const QString& t, double larguraMm, double pt, bool negrito = false) const;
    // "ROTULO: " in bold capitals, then the value on the same line, cut to the width; the
    // caption is a point smaller than the value, at most 5.5 pt.
    void rotuloValor(QPointF origem, double larguraMm, const QString& rotulo, const QString& valor, double pt = 6.5);
    // The image scaled into r keeping its proportions, at r's top-left corner.
    void imagem(const QRectF& r, const QImage& imagem);
    // A large grey text centred in the area, as large as the area allows.
    void marcaDagua(const QRectF& area, const QString& t);

private:
    QPainter& p_;
    QSizeF tamanho_;
    double pxPorMm_;
    double ptRotulo_ = 5;
};

}  // namespace tarvo::impressao
