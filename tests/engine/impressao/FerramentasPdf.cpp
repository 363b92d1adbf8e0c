/*
 * Reads back the PDFs the reports write by running the poppler tools (pdftotext, pdfinfo,
 * pdfimages, pdftoppm) and zbarimg as child processes and parsing what they print. Every poppler
 * call goes through executa, which returns stdout as text, or an empty string after a non-fatal
 * gtest failure when the tool does not finish normally. Raster checks share rasteriza, which
 * renders one page at kDpi into a temporary folder that is removed when the calling function
 * returns.
 */
#include "FerramentasPdf.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDir>

#include <gtest/gtest.h>

namespace tarvo::teste {

namespace {

QString executa(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // The wait is up to 60 s; a timeout or crash adds a failure but lets the test go on with empty
    // output.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << programa.toStdString() << " não terminou: " << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString TextoPdf(const QString& pdf)
{
    // The "-" argument sends the text to stdout instead of to a file.
    return executa(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

QString Simplifica(const QString& texto)
{
    // Every run of whitespace, line breaks included, becomes one space, and both ends are trimmed.
    return QString(texto).replace(u'\n', u' ').simplified();
}

void EsperaTextos(const QString& texto, const QStringList& presentes, const QStringList& ausentes)
{
    const QString t = Simplifica(texto);
    for (const QString& p : presentes)
        EXPECT_TRUE(t.contains(p)) << "falta: " << p.toStdString();
    for (const QString& a : ausentes)
        EXPECT_FALSE(t.contains(a)) << "sobra: " << a.toStdString();
}

QString TextoPagina(const QString& pdf, int pagina)
{
    // Giving the same number to -f and -l limits the output to that one page.
    const QString n = QString::number(pagina);
    return executa(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

int PaginasPdf(const QString& pdf)
{
    static const QRegularExpression paginas(QStringLiteral("Pages:\\s+(\\d+)"));
    // When pdfinfo gives no output, nothing is captured and toInt returns 0.
    return paginas.match(executa(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

int ImagensPdf(const QString& pdf)
{
    // Two heading lines, then one line per image.
    return int(executa(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size()) -
           2;
}

QSizeF TamanhoPaginaPdf(const QString& pdf)
{
    // pdfinfo without a page range reports the size of the first page.
    static const QRegularExpression tamanho(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = tamanho.match(executa(QStringLiteral("pdfinfo"), {pdf}));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

namespace {

// PDF points are 1/72 inch, so a length in points times 300/72 gives pixels; for example, 72 pt
// gives 300 px.
constexpr int kDpi = 300;

// The page (or an area of it, in points) rendered as a PNG file in the folder; returns its path.
QString rasteriza(const QTemporaryDir& pasta, const QString& pdf, int pagina, const QRectF& areaPt = {})
{
    const QString n = QString::number(pagina);
    const QString prefixo = pasta.filePath(QStringLiteral("pagina"));
    QStringList argumentos{
        QStringLiteral("-r"),   QString::number(kDpi),        QStringLiteral("-f"), n, QStringLiteral("-l"), n,
        QStringLiteral("-png"), QStringLiteral("-singlefile")};
    // A null area renders the whole page; otherwise the area is converted to pixels and cropped
    // with -x, -y, -W and -H. For example, 36,36 pt and 72x72 pt give 150,150 px and 300x300 px.
    if (!areaPt.isNull()) {
        const QRect px = QRectF(areaPt.topLeft() * kDpi / 72, areaPt.size() * kDpi / 72).toRect();
        argumentos << QStringLiteral("-x") << QString::number(px.x()) << QStringLiteral("-y") << QString::number(px.y())
                   << QStringLiteral("-W") << QString::number(px.width()) << QStringLiteral("-H")
                   << QString::number(px.height());
    }
    // With -singlefile, pdftoppm writes prefix.png without a page-number suffix, which is why the
    // path returned below is known in advance.
    executa(QStringLiteral("pdftoppm"), argumentos << pdf << prefixo);
    return prefixo + QStringLiteral(".png");
}

}  // namespace

double AlturaBarrasMm(const QString& pdf, int pagina, const QRectF& areaPt)
{
    // The folder lives until the end of the function, after QImage has already loaded the file
    // into memory.
    QTemporaryDir pasta;
    const QImage imagem(rasteriza(pasta, pdf, pagina));
    const double escala = kDpi / 72.0;
    // The whole page is rendered and the area is intersected with the image, so an area that runs
    // off the page is clipped rather than read outside the image.
    const QRect area = QRectF(areaPt.topLeft() * escala, areaPt.size() * escala).toRect() & imagem.rect();
    int maior = 0;
    // In each column, dark pixels (gray below 128) are counted in a row and the count resets on a
    // light pixel; the longest run over all columns is kept.
    for (int x = area.left(); x <= area.right(); ++x) {
        int corrida = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            corrida = qGray(imagem.pixel(x, y)) < 128 ? corrida + 1 : 0;
            maior = std::max(maior, corrida);
        }
    }
    // Pixels to mm is 25.4 mm per inch over 300 px per inch; for example, 118 px gives about 9.99
    // mm.
    return maior * 25.4 / kDpi;
}

QStringList CodigosPdf(const QString& pdf, int pagina, const QRectF& areaPt)
{
    QTemporaryDir pasta;
    const QString png = rasteriza(pasta, pdf, pagina, areaPt);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    // zbarimg gets up to 120 s, and its output is read whether or not it finished.
    zbar.waitForFinished(120000);
    // With --raw, zbarimg prints only the decoded data, one code per line.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QList<Palavra> PalavrasPdf(const QString& pdf, int pagina)
{
    const QString n = QString::number(pagina);
    // With -bbox, pdftotext writes HTML in which each word element carries its box in points.
    const QString html = executa(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                               QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Palavra> palavras;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        const double x2 = m.captured(3).toDouble(), y2 = m.captured(4).toDouble();
        // The box is built from its two corners, xMin,yMin and xMax,yMax.
        palavras.append({m.captured(5), QRectF(QPointF(x1, y1), QPointF(x2, y2))});
    }
    return palavras;
}

}  // namespace tarvo::teste
