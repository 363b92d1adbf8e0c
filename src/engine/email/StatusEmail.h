#pragma once

#include <QMetaType>

namespace tarvo {

// Steps of a send as the component reports them.
enum class TStatusEmail { IniciaProcesso, LoginSMTP, IniciaEnvio, NovaTentativa, Concluido, Erro };

}  // namespace tarvo

Q_DECLARE_METATYPE(tarvo::TStatusEmail)
