#pragma once

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

namespace tarvo::relatorios {

// Glyphs of one font, one after the other.
struct TrechoGlifos {
    int fonte = 0;
    QList<quint32> glifos;
};

// A text as the reports draw it: its glyphs, font by font, and its width in ems (multiply by
// the size in points for points).
struct TextoMedido {
    QString texto;
    QList<TrechoGlifos> trechos;
    double largura = 0;
};

// The reports' fonts, DejaVu Sans and its bold, and, for the characters they lack, the fonts
// the system has for them. The same measures lay out every destination.
class FontesRelatorio {
public:
    FontesRelatorio();

    // Measured once: names, cities, dates and statuses repeat from line to line. Line breaks
    // become blanks.
    TextoMedido mede(const QString& texto, bool negrito);
    // The text cut with "…" to fit in `largura` ems.
    TextoMedido cabe(const QString& texto, bool negrito, double largura);

    int quantidade() const { return static_cast<int>(fontes_.size()); }
    // Sized to its units per em: advances and metrics come in font units.
    const QRawFont& fonte(int indice) const { return fontes_.at(indice); }
    // The character each glyph drawn so far stands for.
    const QHash<quint32, char32_t>& caracteres(int indice) const { return caracteres_.at(indice); }
    double ascendente(bool negrito) const;
    double descendente(bool negrito) const;

private:
    struct Glifo {
        int fonte;
        quint32 glifo;
        double avanco;  // ems
    };
    Glifo glifo(char32_t c, bool negrito);
    // Calls f(index in texto, glyph) for each character.
    template <class F>
    void porCaractere(const QString& texto, bool negrito, F f);
    int registra(const QRawFont& fonte);

    QList<QRawFont> fontes_;
    QList<QHash<quint32, char32_t>> caracteres_;
    QHash<char32_t, Glifo> glifos_[2];
    QHash<QString, TextoMedido> medidos_[2];
};

}  // namespace tarvo::relatorios
