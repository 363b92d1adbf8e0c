#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reading back the PDFs the reports write, with the poppler and zbar command-line tools.
namespace tarvo::teste {

// The text of the PDF (every page, in reading order).
QString TextoPdf(const QString& pdf);
// pdftotext may break a long text wherever a line ends: every run of blanks becomes one space.
QString Simplifica(const QString& texto);
// Expects every text of `presentes` and none of `ausentes` in the text (blanks simplified).
void EsperaTextos(const QString& texto, const QStringList& presentes, const QStringList& ausentes = {});
// The text of one page (1-based).
QString TextoPagina(const QString& pdf, int pagina);
int PaginasPdf(const QString& pdf);
// Number of images the PDF holds.
int ImagensPdf(const QString& pdf);
// Width and height of the first page in points.
QSizeF TamanhoPaginaPdf(const QString& pdf);
// The contents of every barcode and QR code zbarimg finds on a page rendered at 300 dpi, or in
// an area of it (points from the page's top-left corner). zbarimg reports equal barcodes once.
QStringList CodigosPdf(const QString& pdf, int pagina = 1, const QRectF& areaPt = {});

// Longest vertical run (mm) of dark pixels inside the area (points from the page's top-left
// corner) of a page rendered at 300 dpi: the height of the bars of a barcode drawn there.
double AlturaBarrasMm(const QString& pdf, int pagina, const QRectF& areaPt);

// One word of a page with its box in points from the page's top-left corner.
struct Palavra {
    QString texto;
    QRectF caixa;
};
QList<Palavra> PalavrasPdf(const QString& pdf, int pagina = 1);

}  // namespace tarvo::teste
