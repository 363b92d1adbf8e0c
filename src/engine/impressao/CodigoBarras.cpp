/*
 * Encodes a text with zint into a vector symbol and paints that symbol's rectangles onto a Folha
 * in millimetres. codifica creates, configures and encodes the zint_symbol, and pinta maps the
 * symbol's vector box onto a destination rectangle. The two public functions only decide that
 * rectangle: Code 128 is centred by module width, and QR is a square with a margin. The symbol is
 * owned by a unique_ptr whose deleter calls ZBarcode_Delete, so it is released on every return and
 * on the exception raised after a failed encode.
 */
#include "engine/impressao/CodigoBarras.h"

#include "engine/comum/ErroFiscal.h"

#include <zint.h>

#include <memory>

namespace tarvo::impressao {

namespace {

// Deleter for Simbolo, so that a symbol from ZBarcode_Create is freed through zint rather than
// with delete.
struct LiberaSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Simbolo = std::unique_ptr<zint_symbol, LiberaSimbolo>;

Simbolo codifica(int simbologia, const QString& texto, int opcao1)
{
    Simbolo s(ZBarcode_Create());
    s->symbology = simbologia;
    s->show_hrt = 0;
    s->input_mode = UNICODE_MODE;
    // Zero or a negative value leaves zint's default option_1 untouched; the QR path passes its
    // correction level here.
    if (opcao1 > 0)
        s->option_1 = opcao1;
    const QByteArray dados = texto.toUtf8();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char*>(dados.constData()), int(dados.size()), 0);
    // Return codes below ZINT_ERROR are warnings, and the encoded symbol is still used; codes at
    // or above it raise with zint's own message.
    if (erro >= ZINT_ERROR)
        throw EFiscException(QStringLiteral("Erro ao gerar código de barras: ") + QString::fromLatin1(s->errtxt));
    return s;
}

// Paints the symbol's rectangles, its vector box mapped onto destino.
void pinta(Folha& folha, const zint_symbol& s, const QRectF& destino)
{
    // Each axis gets its own scale, so the symbol is stretched to fill destino exactly and its
    // proportions are not preserved.
    const double ex = destino.width() / s.vector->width;
    const double ey = destino.height() / s.vector->height;
    for (const zint_vector_rect* r = s.vector->rectangles; r; r = r->next)
        folha.preenche(QRectF(destino.x() + r->x * ex, destino.y() + r->y * ey, r->width * ex, r->height * ey),
                       Qt::black);
}

}  // namespace

void DesenhaCode128(Folha& folha, const QRectF& r, const QString& texto, double moduloMaximoMm)
{
    const Simbolo s = codifica(BARCODE_CODE128, texto, 0);
    const double modulos = s->width;   // the vector's units are finer than modules
    constexpr double kZonaLivre = 10;  // modules on each side
    // Example: with 100 modules and r 30 mm wide, 30 / (100 + 20) = 0.25 mm, which is under the
    // 0.3 mm cap, so the bars are 25 mm wide and centred, leaving 2.5 mm free on each side.
    const double modulo = std::min(moduloMaximoMm, r.width() / (modulos + 2 * kZonaLivre));
    const double largura = modulo * modulos;
    pinta(folha, *s, QRectF(r.center().x() - largura / 2, r.y(), largura, r.height()));
}

void DesenhaQRCode(Folha& folha, const QRectF& r, const QString& texto)
{
    constexpr int kCorrecaoM = 2;
    const Simbolo s = codifica(BARCODE_QRCODE, texto, kCorrecaoM);
    // Example: r of 30 × 40 mm gives a 30 mm side and a 3 mm margin, so the symbol is 24 × 24 mm,
    // centred in r.
    const double lado = std::min(r.width(), r.height());
    const double margem = lado * 0.1;
    const QRectF simbolo(r.center().x() - lado / 2 + margem, r.center().y() - lado / 2 + margem, lado - 2 * margem,
                         lado - 2 * margem);
    pinta(folha, *s, simbolo);
}

}  // namespace tarvo::impressao
