/*
 * Gives the send date and time as read on the clock of the configured zone and the company's
 * state.
 */
#include "cte/transmissao/RelogioDocumento.h"

#include "engine/cte/FiscCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "shell/Contexto.h"

namespace tarvo::cte {

QVariantMap dataHoraEnvioAgora(const MotorCTe& motor)
{
    return dataHoraEnvio(motor, QDateTime::currentDateTime());
}

QVariantMap dataHoraEnvio(const MotorCTe& motor, const QDateTime& momento)
{
    const QDateTime relogio =
        eventos::AgoraNoFuso(motor.fisc.Configuracoes.WebServices.TimeZoneConf, contexto().vUFEmpresa);
    // Uses the zone's current offset, e.g. 15:30 UTC with an offset of -3h gives 12:30.
    const QDateTime local = momento.toOffsetFromUtc(relogio.offsetFromUtc());
    const QTime hora = local.time();
    return {{QStringLiteral("ENVIO_DATA"), local.date()},
            {QStringLiteral("ENVIO_HORA"), QTime(hora.hour(), hora.minute(), hora.second())}};
}

}  // namespace tarvo::cte
