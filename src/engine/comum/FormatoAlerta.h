#pragma once

#include <QString>

namespace tarvo {

// Default template of the field writer's alerts (placeholders %TAGNIVEL%, %ID%,
// %TAG%, %DESCRICAO%, %MSG%).
inline const QString kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

}  // namespace tarvo
