/*
 * Builds one image holding two stacked-bar charts from report rows: documents counted per emission
 * day on the left, the VALOR column summed per day on the right, each bar split by the STATUS
 * value. GraficoStatus groups the rows into one Serie per status, with per-day maps, and collects
 * the days in sorted order. grafico then builds a QChart for each measure from those same series,
 * so bars, order and colours match across the two. Both charts are placed side by side in a
 * temporary QGraphicsScene and rendered onto a white image of kLargura × kAltura pixels. A null
 * image comes back when DATA or STATUS is missing, when there are no rows, or when no row has a
 * valid date.
 */
#include "relatorios/GraficoStatus.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDate>
#include <QGraphicsScene>
#include <QMap>
#include <QPainter>
#include <QtMath>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace tarvo::relatorios {

namespace {

constexpr int kLargura = 1400;
constexpr int kAltura = 520;

// Per-status totals keyed by day. QMap keeps the days ordered, and grafico reads a day that is
// missing from a map as 0.
struct Serie {
    QMap<QDate, double> documentos;
    QMap<QDate, double> valores;
};

// Adds one bar set per status, in the QMap's key order, with one value for each entry of `dias`,
// so every set is as long as the category axis. `valor` picks the summed values and a "%.0f" label
// format instead of document counts.
QChart* grafico(const QString& titulo, const QList<QDate>& dias, const QMap<QString, Serie>& series,
                const QHash<QString, QColor>& cores, bool valor)
{
    static const QList<QColor> paleta{QColor(0x2E, 0x86, 0xC1), QColor(0x28, 0xB4, 0x63), QColor(0x8E, 0x44, 0xAD),
                                      QColor(0x7F, 0x8C, 0x8D), QColor(0x17, 0xA5, 0x89), QColor(0xD4, 0xAC, 0x0D)};
    auto* chart = new QChart;
    chart->setTitle(titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* barras = new QStackedBarSeries;
    // Advances only for statuses without a template colour, spreading the palette over them and
    // repeating it after six. Both charts walk the same series with the same `cores`, so a status
    // gets the same fallback colour in each.
    int proxima = 0;
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        // An empty status is labelled "(sem status)", but its colour is still looked up under the
        // empty key.
        auto* conjunto = new QBarSet(it.key().isEmpty() ? QStringLiteral("(sem status)") : it.key());
        const QMap<QDate, double>& mapa = valor ? it.value().valores : it.value().documentos;
        for (const QDate& dia : dias)
            *conjunto << mapa.value(dia);
        const QColor cor = cores.value(it.key());
        conjunto->setColor(cor.isValid() ? cor : paleta.at(proxima++ % paleta.size()));
        // The border takes the fill colour, so stacked segments show no outline between them.
        conjunto->setBorderColor(conjunto->color());
        barras->append(conjunto);
    }
    chart->addSeries(barras);
    auto* eixoDias = new QBarCategoryAxis;
    for (const QDate& dia : dias)
        eixoDias->append(dia.toString(QStringLiteral("dd/MM")));
    eixoDias->setLabelsAngle(-90);
    chart->addAxis(eixoDias, Qt::AlignBottom);
    barras->attachAxis(eixoDias);
    auto* eixoValores = new QValueAxis;
    eixoValores->setLabelFormat(valor ? QStringLiteral("%.0f") : QStringLiteral("%d"));
    chart->addAxis(eixoValores, Qt::AlignLeft);
    barras->attachAxis(eixoValores);
    eixoValores->applyNiceNumbers();
    // A few documents: one tick per document, never the same whole number twice.
    if (!valor && eixoValores->max() <= 10) {
        // Example: counts that peak at 3 give a range of 0..3 with 4 ticks, at 0, 1, 2 and 3. If
        // every count is 0, qMax raises the maximum to 1, which gives 2 ticks.
        const int maximo = qMax(1, qCeil(eixoValores->max()));
        eixoValores->setRange(0, maximo);
        eixoValores->setTickCount(maximo + 1);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

}  // namespace

// A column index is negative when the column is absent. VALOR and `documento` are optional; DATA
// and STATUS are not.
QImage GraficoStatus(const TabelaRelatorio& linhas, const QString& documento, const QHash<QString, QColor>& cores)
{
    const int data = linhas.indice(QStringLiteral("DATA"));
    const int status = linhas.indice(QStringLiteral("STATUS"));
    const int valor = linhas.indice(QStringLiteral("VALOR"));
    const int chave = linhas.indice(documento);
    if (data < 0 || status < 0 || linhas.linhas.isEmpty())
        return {};
    QMap<QString, Serie> series;
    // Ids of documents already counted, across all days and statuses. A document spread over
    // several lines counts once, on the first of its lines with a valid date, while its value is
    // still added from every line. Example: two lines of id 7 on one day give 1 document and the
    // sum of both values.
    QSet<QString> contados;
    QSet<QDate> dias;
    for (const QVariantList& linha : linhas.linhas) {
        const QDate dia = linha.value(data).toDate();
        if (!dia.isValid())
            continue;
        dias.insert(dia);
        Serie& s = series[linha.value(status).toString()];
        // With no key column, every line counts as one document.
        const QString id = chave < 0 ? QString() : linha.value(chave).toString();
        if (chave < 0 || !contados.contains(id)) {
            s.documentos[dia] += 1;
            if (chave >= 0)
                contados.insert(id);
        }
        if (valor >= 0)
            s.valores[dia] += linha.value(valor).toDouble();
    }
    if (dias.isEmpty())
        return {};
    // QSet order is unspecified, so the days are sorted to give the axis a left-to-right order.
    QList<QDate> ordenados(dias.cbegin(), dias.cend());
    std::sort(ordenados.begin(), ordenados.end());

    QGraphicsScene cena;
    QChart* documentos = grafico(QStringLiteral("Documentos por dia"), ordenados, series, cores, false);
    QChart* valores = grafico(QStringLiteral("Valor por dia (R$)"), ordenados, series, cores, true);
    cena.addItem(documentos);
    cena.addItem(valores);
    // Each chart gets half of the width, 700 pixels, at the full height.
    documentos->setGeometry(0, 0, kLargura / 2, kAltura);
    valores->setGeometry(kLargura / 2, 0, kLargura / 2, kAltura);
    QImage imagem(kLargura, kAltura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target rectangles are the same, so the scene is drawn 1:1 onto the image.
    cena.render(&painter, QRectF(0, 0, kLargura, kAltura), QRectF(0, 0, kLargura, kAltura));
    return imagem;
}

}  // namespace tarvo::relatorios
