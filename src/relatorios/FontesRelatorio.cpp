/*
 * Maps report text to glyphs and measures it. Fonts live in a list whose first two entries are the
 * regular and bold base fonts; glifo finds and caches a character's glyph in the base font or a
 * fallback, porCaractere walks a string by code point, mede groups glyphs into runs of one font
 * and sums their advances, and cabe shortens a too-wide text with an ellipsis. Widths are
 * fractions of the em.
 */
#include "relatorios/FontesRelatorio.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>

namespace tarvo::relatorios {

namespace {

// When a font's cache reaches this many texts it is emptied whole, not trimmed.
constexpr qsizetype kMaximoMedidos = 50000;  // texts kept per font
constexpr char32_t kReticencias = 0x2026;

QFont fonteBase(bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(negrito);
    f.setPixelSize(64);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

bool mesmaFonte(const QRawFont& a, const QRawFont& b)
{
    return a.familyName() == b.familyName() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

}  // namespace

FontesRelatorio::FontesRelatorio()
{
    registra(QRawFont::fromFont(fonteBase(false)));
    registra(QRawFont::fromFont(fonteBase(true)));
}

int FontesRelatorio::registra(const QRawFont& fonte)
{
    for (int i = 0; i < fontes_.size(); ++i)
        if (mesmaFonte(fontes_.at(i), fonte))
            return i;
    QRawFont f = fonte;
    // With the pixel size equal to unitsPerEm, metrics come out in font units, which callers
    // divide by unitsPerEm to get ems.
    f.setPixelSize(f.unitsPerEm());
    fontes_ << f;
    caracteres_ << QHash<quint32, char32_t>();
    return static_cast<int>(fontes_.size()) - 1;
}

double FontesRelatorio::ascendente(bool negrito) const
{
    // Relies on the constructor registering regular then bold as entries 0 and 1.
    const QRawFont& f = fontes_.at(negrito ? 1 : 0);
    return f.ascent() / f.unitsPerEm();
}

double FontesRelatorio::descendente(bool negrito) const
{
    const QRawFont& f = fontes_.at(negrito ? 1 : 0);
    return f.descent() / f.unitsPerEm();
}

// The glyph of a character: the report's font when it has one, else the one the system picks
// for it (only a TrueType font can go into a PDF), else the report font's missing-glyph box.
FontesRelatorio::Glifo FontesRelatorio::glifo(char32_t c, bool negrito)
{
    QHash<char32_t, Glifo>& cache = glifos_[negrito ? 1 : 0];
    const auto it = cache.constFind(c);
    if (it != cache.cend())
        return *it;
    const QString texto = QString::fromUcs4(&c, 1);
    int fonte = negrito ? 1 : 0;
    quint32 indice = 0;
    if (fontes_.at(fonte).supportsCharacter(c)) {
        indice = fontes_.at(fonte).glyphIndexesForString(texto).value(0);
    } else {
        QTextLayout layout(texto, fonteBase(negrito));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> corridas = layout.glyphRuns();
        if (!corridas.isEmpty() && !corridas.first().glyphIndexes().isEmpty()) {
            const QRawFont substituta = corridas.first().rawFont();
            // A fallback must cover the character and have a "glyf" table; otherwise the glyph
            // stays index 0 of the base font.
            if (substituta.supportsCharacter(c) && !substituta.fontTable("glyf").isEmpty()) {
                fonte = registra(substituta);
                indice = corridas.first().glyphIndexes().first();
            }
        }
    }
    const QRawFont& f = fontes_.at(fonte);
    const QList<QPointF> avanco = f.advancesForGlyphIndexes({indice}, QRawFont::UseDesignMetrics);
    // Example: an advance of 1229 units in a 2048-unit em gives 0.6 em.
    const Glifo g{fonte, indice, avanco.value(0).x() / f.unitsPerEm()};
    // Index 0 is not recorded, so the missing-glyph box never maps back to a character.
    if (indice != 0)
        caracteres_[fonte].insert(indice, c);
    return *cache.insert(c, g);
}

template <class F>
void FontesRelatorio::porCaractere(const QString& texto, bool negrito, F f)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto.at(i).unicode();
        const qsizetype inicio = i;
        // A surrogate pair becomes one code point and one glyph, with inicio at its first half; a
        // lone surrogate goes through unchanged.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ++i;
        }
        f(inicio, glifo(c < 0x20 ? U' ' : c, negrito));  // control characters print as blanks
    }
}

TextoMedido FontesRelatorio::mede(const QString& texto, bool negrito)
{
    QHash<QString, TextoMedido>& medidos = medidos_[negrito ? 1 : 0];
    const auto it = medidos.constFind(texto);
    if (it != medidos.cend())
        return *it;
    if (medidos.size() >= kMaximoMedidos)
        medidos.clear();
    TextoMedido m;
    m.texto = texto;
    // Line breaks become spaces so measured text stays on one line; the cache key stays the
    // original text.
    if (m.texto.contains(QLatin1Char('\r')) || m.texto.contains(QLatin1Char('\n')))
        m.texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    porCaractere(m.texto, negrito, [&m](qsizetype, const Glifo& g) {
        // A new run starts whenever the font changes, so one fallback character mid-text gives
        // three runs.
        if (m.trechos.isEmpty() || m.trechos.last().fonte != g.fonte)
            m.trechos << TrechoGlifos{g.fonte, {}};
        m.trechos.last().glifos << g.glifo;
        m.largura += g.avanco;
    });
    medidos.insert(texto, m);
    return m;
}

TextoMedido FontesRelatorio::cabe(const QString& texto, bool negrito, double largura)
{
    const TextoMedido m = mede(texto, negrito);
    if (m.largura <= largura)
        return m;
    // Example: width 3.0, ellipsis 1.0, limit 2.0; at 0.6 per character x first passes 2.0 at the
    // fourth (2.4), so corte is 3 and the result is three characters plus the ellipsis, 2.8 wide.
    // If the first character already passes, only the ellipsis remains.
    const double limite = largura - glifo(kReticencias, negrito).avanco;
    qsizetype corte = -1;
    double x = 0;
    porCaractere(m.texto, negrito, [&](qsizetype inicio, const Glifo& g) {
        x += g.avanco;
        if (corte < 0 && x > limite)
            corte = inicio;
    });
    return mede(m.texto.left(qMax<qsizetype>(corte, 0)) + QChar(kReticencias), negrito);
}

}  // namespace tarvo::relatorios
