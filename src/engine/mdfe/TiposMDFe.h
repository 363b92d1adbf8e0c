#pragma once

#include "engine/config/TiposConfiguracao.h"

#include <QString>

// Enumerations of the MDF-e model and their layout codes.
namespace tarvo::mdfe {

enum class TVersaoMDFe { ve100, ve300 };
enum class TpmdfeTipoEmitente { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum class TpmdfeTransportador { ttNenhum, ttETC, ttTAC, ttCTC };
enum class TpmdfeModal { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum class TpmdfeRspSeg { rsEmitente, rsTomadorServico };
enum class TpmdfeUnidCarga { uKG, uTON };

using tarvo::EnumToStr;
using tarvo::StrToEnum;

// The emission forms of the MDF-e: normal and offline contingency. The CT-e's
// contingency authorizers (SVC) do not exist for the MDF-e: they issue normally.
TFiscTipoEmissao FormaEmissaoMDFe(TFiscTipoEmissao forma);

// categCombVeic of the toll voucher from the vehicle's axle count; empty when the count
// has no code (0 or 1 axle).
QString CategoriaCombinacaoVeicular(int eixos);
// The axle count of a code (11 for "14", more than ten axles); 0 for an unknown code.
int EixosDaCategoria(const QString& categoria);

}  // namespace tarvo::mdfe

namespace tarvo {

TARVO_CODIGOS_ENUM(mdfe::TVersaoMDFe, "versão", "1.00", "3.00")
TARVO_CODIGOS_ENUM(mdfe::TpmdfeTipoEmitente, "tpEmit", "1", "2", "3")
TARVO_CODIGOS_ENUM(mdfe::TpmdfeTransportador, "tpTransp", "", "1", "2", "3")
TARVO_CODIGOS_ENUM(mdfe::TpmdfeModal, "modal", "1", "2", "3", "4")
TARVO_CODIGOS_ENUM(mdfe::TpmdfeRspSeg, "respSeg", "1", "2")
TARVO_CODIGOS_ENUM(mdfe::TpmdfeUnidCarga, "cUnid", "01", "02")

}  // namespace tarvo
