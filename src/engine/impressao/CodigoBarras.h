#pragma once

#include "engine/impressao/Folha.h"

#include <QRectF>
#include <QString>

// Barcodes drawn as vector rectangles (zint encodes, we paint), so they stay
// exact at every resolution.
namespace tarvo::impressao {

// Code 128 of the text (subset C for digit pairs, switching where letters occur),
// no human-readable line; bars as tall as r, modules at most moduloMaximoMm wide,
// centred in r with the quiet zones kept free. Raises when the text cannot be encoded.
void DesenhaCode128(Folha& folha, const QRectF& r, const QString& texto, double moduloMaximoMm = 0.3);

// QR code (error correction M) of the text in the square r; a tenth of the side
// on each edge stays free as quiet zone.
void DesenhaQRCode(Folha& folha, const QRectF& r, const QString& texto);

}  // namespace tarvo::impressao
