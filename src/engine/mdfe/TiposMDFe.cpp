/*
 * Narrows emission forms to the two the MDF-e uses, and converts between a toll-voucher axle count
 * and its categCombVeic code through one shared table.
 */
#include "engine/mdfe/TiposMDFe.h"

#include <array>

namespace tarvo::mdfe {

namespace {

// Index: axle count - 2; the last code also stands for more axles.
constexpr std::array<const char*, 10> kCategorias{"02", "04", "06", "07", "08", "10", "11", "12", "13", "14"};

}  // namespace

TFiscTipoEmissao FormaEmissaoMDFe(TFiscTipoEmissao forma)
{
    // Both contingency and offline become contingency; any other form becomes normal.
    return forma == TFiscTipoEmissao::teContingencia || forma == TFiscTipoEmissao::teOffLine
               ? TFiscTipoEmissao::teContingencia
               : TFiscTipoEmissao::teNormal;
}

QString CategoriaCombinacaoVeicular(int eixos)
{
    if (eixos < 2)
        return {};
    // Counts above 11 clamp to the last code: 5 axles gives index 3, "07"; 15 axles gives index 9,
    // "14".
    return QString::fromLatin1(kCategorias[std::size_t(qMin(eixos, 11) - 2)]);
}

int EixosDaCategoria(const QString& categoria)
{
    for (std::size_t i = 0; i < kCategorias.size(); ++i)
        if (categoria.trimmed() == QLatin1String(kCategorias[i]))
            return int(i) + 2;
    return 0;
}

}  // namespace tarvo::mdfe
