#pragma once

#include "cte/transmissao/MotorCTe.h"

#include <QDateTime>
#include <QVariantMap>

namespace tarvo::cte {

// ENVIO_DATA and ENVIO_HORA of a moment, on the clock whose offset the document carries, to the
// second.
QVariantMap dataHoraEnvio(const MotorCTe& motor, const QDateTime& momento);
// Now, as ENVIO_DATA and ENVIO_HORA.
QVariantMap dataHoraEnvioAgora(const MotorCTe& motor);

}  // namespace tarvo::cte
