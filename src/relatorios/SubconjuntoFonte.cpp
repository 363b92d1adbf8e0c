/*
 * Builds a standalone TrueType file that keeps only the outlines of the requested glyphs and of
 * every glyph they reference as composite components. It reads head, loca, glyf and maxp from the
 * QRawFont and closes the glyph set by walking composite references. It then rewrites glyf and
 * loca with long offsets so every glyph index stays the same, leaving unused glyphs zero-length.
 * Finally it writes a table directory with a checksum per table, followed by the table data padded
 * to 4 bytes. The big-endian helpers return 0 for any read past the end.
 */
#include "relatorios/SubconjuntoFonte.h"

#include <QList>
#include <QtEndian>

#include <algorithm>

namespace tarvo::relatorios {

namespace {

quint16 u16(const QByteArray& d, qsizetype pos)
{
    // An out-of-range read yields 0 instead of touching memory past d; for example, a maxp shorter
    // than 6 bytes gives 0 glyphs and so an empty result.
    return pos + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + pos) : 0;
}

quint32 u32(const QByteArray& d, qsizetype pos)
{
    return pos + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + pos) : 0;
}

void poe16(QByteArray& d, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    d.append(b, 2);
}

void poe32(QByteArray& d, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    d.append(b, 4);
}

quint32 somaDeVerificacao(const QByteArray& d)
{
    // Sums the data as big-endian 32-bit words, zero-padding the last partial word, and wraps
    // modulo 2^32; for example, bytes 01 02 03 04 05 give 0x01020304 + 0x05000000.
    quint32 soma = 0;
    for (qsizetype i = 0; i < d.size(); i += 4) {
        quint32 palavra = 0;
        for (int j = 0; j < 4; ++j)
            palavra = (palavra << 8) | static_cast<quint8>(i + j < d.size() ? d.at(i + j) : 0);
        soma += palavra;
    }
    return soma;
}

// The glyphs a composite glyph is made of.
QList<quint32> componentes(const QByteArray& glifo)
{
    // Component record flags: arguments stored as words, one scale, more components follow,
    // separate x/y scales, a 2x2 matrix.
    constexpr quint16 kPalavras = 0x1, kEscala = 0x8, kMais = 0x20, kEscalaXY = 0x40, kMatriz = 0x80;
    QList<quint32> lista;
    // A negative contour count in the glyph header marks a composite; simple glyphs and records
    // shorter than the 10-byte header have no components.
    if (glifo.size() < 10 || static_cast<qint16>(u16(glifo, 0)) >= 0)
        return lista;
    qsizetype pos = 10;
    // Seeded with the "more components" bit so the loop reads at least the first record.
    quint16 bandeiras = kMais;
    while ((bandeiras & kMais) && pos + 4 <= glifo.size()) {
        bandeiras = u16(glifo, pos);
        lista << u16(glifo, pos + 2);
        // Each record holds flags and a glyph index (4 bytes), then two arguments of 2 bytes each
        // with the word flag or 1 byte each without it, then the optional transform.
        pos += 4 + ((bandeiras & kPalavras) ? 4 : 2);
        if (bandeiras & kEscala)
            pos += 2;
        else if (bandeiras & kEscalaXY)
            pos += 4;
        else if (bandeiras & kMatriz)
            pos += 8;
    }
    return lista;
}

}  // namespace

QByteArray SubconjuntoTrueType(const QRawFont& fonte, const QSet<quint32>& glifos)
{
    QByteArray head = fonte.fontTable("head");
    const QByteArray loca = fonte.fontTable("loca");
    const QByteArray glyf = fonte.fontTable("glyf");
    const int quantos = u16(fonte.fontTable("maxp"), 4);
    if (head.size() < 54 || glyf.isEmpty() || loca.isEmpty() || quantos == 0)
        return {};
    // indexToLocFormat 1 means loca holds 32-bit offsets; otherwise it holds 16-bit offsets stored
    // halved, hence the doubling in inicio.
    const bool longa = u16(head, 50) == 1;
    const auto inicio = [&](quint32 g) -> qsizetype { return longa ? u32(loca, g * 4) : u16(loca, g * 2) * 2; };
    const auto dados = [&](quint32 g) {
        const qsizetype a = inicio(g);
        const qsizetype b = inicio(g + 1);
        // A glyph with equal start and end offsets, or one whose end lies beyond glyf, gives an
        // empty record.
        return b > a && b <= glyf.size() ? glyf.mid(a, b - a) : QByteArray();
    };

    // Glyph 0 is always kept; the worklist skips indices at or beyond the glyph count and glyphs
    // already taken, so repeated or cyclic component references end the walk.
    QSet<quint32> usados{0};
    QList<quint32> pendentes(glifos.cbegin(), glifos.cend());
    while (!pendentes.isEmpty()) {
        const quint32 g = pendentes.takeLast();
        if (g >= static_cast<quint32>(quantos) || usados.contains(g))
            continue;
        usados.insert(g);
        pendentes << componentes(dados(g));
    }

    QByteArray novoGlyf;
    QByteArray novaLoca;
    // Every index from 0 to quantos-1 gets a loca entry; an unused glyph repeats the current
    // offset and so becomes empty, which keeps all indices valid.
    for (quint32 g = 0; g < static_cast<quint32>(quantos); ++g) {
        poe32(novaLoca, static_cast<quint32>(novoGlyf.size()));
        if (usados.contains(g)) {
            novoGlyf += dados(g);
            // Each kept glyph is padded to a multiple of 4 so every loca offset is aligned.
            while (novoGlyf.size() % 4)
                novoGlyf += '\0';
        }
    }
    // The closing entry marks the end of the last glyph, giving loca quantos+1 entries.
    poe32(novaLoca, static_cast<quint32>(novoGlyf.size()));
    // The adjustment is zeroed rather than recomputed; the format flag must match the 32-bit loca
    // just built.
    qToBigEndian<quint32>(0, head.data() + 8);   // checkSumAdjustment
    qToBigEndian<quint16>(1, head.data() + 50);  // long offsets

    QList<QPair<QByteArray, QByteArray>> tabelas;
    // Tags are listed in ascending byte order, as the table directory requires; tables the font
    // lacks are left out.
    for (const char* nome :
         {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"}) {
        const QByteArray tag(nome);
        const QByteArray tabela = tag == "glyf"   ? novoGlyf
                                  : tag == "loca" ? novaLoca
                                  : tag == "head" ? head
                                                  : fonte.fontTable(nome);
        if (!tabela.isEmpty())
            tabelas << qMakePair(tag, tabela);
    }
    const int n = static_cast<int>(tabelas.size());
    int potencia = 1;
    int expoente = 0;
    // Finds the largest power of two not above n; for example, n = 10 gives potencia 8 and
    // expoente 3, so searchRange 128 and rangeShift 160 - 128 = 32.
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++expoente;
    }
    QByteArray saida;
    poe32(saida, 0x00010000);
    poe16(saida, static_cast<quint16>(n));
    poe16(saida, static_cast<quint16>(potencia * 16));
    poe16(saida, static_cast<quint16>(expoente));
    poe16(saida, static_cast<quint16>(n * 16 - potencia * 16));
    // Table data starts after the 12-byte header and one 16-byte record per table.
    quint32 posicao = 12 + 16 * n;
    for (const auto& [tag, tabela] : std::as_const(tabelas)) {
        saida += tag;
        poe32(saida, somaDeVerificacao(tabela));
        poe32(saida, posicao);
        poe32(saida, static_cast<quint32>(tabela.size()));
        // Each offset advances by the table length rounded up to 4, matching the padding added
        // below; for example, a 54-byte head takes 56.
        posicao += (tabela.size() + 3) & ~3;
    }
    for (const auto& par : std::as_const(tabelas)) {
        saida += par.second;
        while (saida.size() % 4)
            saida += '\0';
    }
    return saida;
}

}  // namespace tarvo::relatorios
