/*
 * Builds the status-bar summary of the company's authorizer from a single status-service query.
 * The outcome becomes a one-line text plus tool-tip details: in operation, unavailable, or an
 * exception. The UF from the web-service settings picks the contingency authorizer named in both
 * failure cases. A shared helper appends the advice to switch the emission form.
 */
#include "engine/webservices/SituacaoAutorizador.h"

#include "engine/cte/FiscCTe.h"
#include "engine/webservices/ServicosCTe.h"

#include <QDateTime>

namespace tarvo::webservices {

namespace {

// The advice line appended to the tool tip in both failure cases; the authorizer name comes from
// AutorizadorContingencia, so the status text and the advice always name the same one.
QString Contingencia(const QString& uf)
{
    const QString svc = AutorizadorContingencia(uf);
    return QStringLiteral(
               "Para emitir em contingência, altere a forma de emissão da empresa para %1 nos "
               "parâmetros.")
        .arg(svc);
}

}  // namespace

QString AutorizadorContingencia(const QString& uf)
{
    // The UFs the SVC-RS serves; every other UF goes to the SVC-SP.
    static const QStringList kSvcRs{QStringLiteral("AP"), QStringLiteral("MS"), QStringLiteral("MT"),
                                    QStringLiteral("PE"), QStringLiteral("RR"), QStringLiteral("SP")};
    // The UF is trimmed and upper-cased before the lookup, so " ms" maps to SVC-RS; an empty or
    // unlisted UF falls to SVC-SP.
    return kSvcRs.contains(uf.trimmed().toUpper()) ? QStringLiteral("SVC-RS") : QStringLiteral("SVC-SP");
}

SituacaoAutorizador ConsultaSituacaoAutorizador(TFiscCTeServicos& servicos)
{
    const QString uf = servicos.ConfWebServices.UF();
    // Hour and minute are taken before the call, so the text shows when the query was made.
    const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString svc = AutorizadorContingencia(uf);
    TCTeStatusServico& status = servicos.WebServices.StatusServico;
    try {
        // Executar returns false for any reply that is not a success and may throw when there is
        // no reply; in both non-throwing cases status.cStat and status.xMotivo hold what was read.
        const bool emOperacao = status.Executar();
        if (emOperacao)
            return {true, QStringLiteral("SEFAZ %1: em operação (%2 às %3)").arg(uf).arg(status.cStat).arg(hora),
                    status.xMotivo};
        return {false,
                QStringLiteral("SEFAZ %1: indisponível (%2 às %3) – contingência: %4")
                    .arg(uf)
                    .arg(status.cStat)
                    .arg(hora, svc),
                status.xMotivo + QLatin1Char('\n') + Contingencia(uf)};
    } catch (const std::exception& erro) {
        // The security object's recorded cause is preferred, and the exception text is used only
        // when that cause is empty.
        const QString causa = servicos.SSL.CausaUltimaFalha();
        return {false, QStringLiteral("SEFAZ %1: sem resposta (%2) – contingência: %3").arg(uf, hora, svc),
                (causa.isEmpty() ? QString::fromUtf8(erro.what()) : causa) + QLatin1Char('\n') + Contingencia(uf)};
    }
}

}  // namespace tarvo::webservices
