#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QSet>

namespace tarvo::relatorios {

// The TrueType font with only the outlines of `glifos` (and of the glyphs they are made of);
// every glyph keeps its index. Empty when the font has no TrueType outlines.
QByteArray SubconjuntoTrueType(const QRawFont& fonte, const QSet<quint32>& glifos);

}  // namespace tarvo::relatorios
