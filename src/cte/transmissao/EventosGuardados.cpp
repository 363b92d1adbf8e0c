/*
 * Writes the XML of CT-e events registered at the authority into the company's event folder
 * through GravaEventoCte. Both entry points build an EventoRegistrado and go through grava. grava
 * turns a failed write into an operator message and an empty path, so no exception escapes.
 */
#include "cte/transmissao/EventosGuardados.h"

#include "cte/motor/ArquivoEventoCte.h"
#include "engine/cte/FiscCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

namespace {

QString grava(const TFiscCTe& fisc, Interacao& interacao, const EventoRegistrado& evento)
{
    // The failure's text goes into the message as its detail; the caller gets an empty path and
    // carries on.
    try {
        return GravaEventoCte(fisc, contexto().vCnpjEmp, evento);
    } catch (const std::exception& e) {
        interacao.ExibeMensagem(
            QStringLiteral("O evento foi registrado na SEFAZ, mas o XML do evento não pôde ser gravado.\r"
                           "Consulte o CT-e depois de corrigir a pasta de eventos para gravá-lo."),
            QStringLiteral("Emissão de CT-e"), QStringLiteral("ERRO"), QString::fromUtf8(e.what()));
        return {};
    }
}

}  // namespace

QString guardaEvento(const TFiscCTe& fisc, Interacao& interacao, const eventos::TItemEvento& evento)
{
    const eventos::TRetInfEvento& retorno = evento.RetInfEvento;
    // A sequence number below 1 is stored as 1.
    return grava(fisc, interacao,
                 {evento.InfEvento.tpEvento, evento.InfEvento.chCTe, qMax(1, evento.InfEvento.nSeqEvento),
                  retorno.dhRegEvento, retorno.XML});
}

void guardaCancelamentoConsultado(const TFiscCTe& fisc, Interacao& interacao, const webservices::TCTeConsulta& consulta)
{
    for (const webservices::TProcEventoConsulta& e : consulta.procEventoCTe) {
        const eventos::TInfEvento& inf = e.InfEvento;
        // Only cancellations carrying a protocol number are saved; every other event of the reply
        // is skipped.
        if (inf.tpEvento != eventos::TFiscTipoEvento::teCancelamento || e.RetInfEvento.nProt.isEmpty())
            continue;
        const int seq = qMax(1, inf.nSeqEvento);
        const QString pasta =
            PastaEventoCte(fisc.Configuracoes.Arquivos, inf.tpEvento, contexto().vCnpjEmp, e.RetInfEvento.dhRegEvento);
        // Skipped when the folder of the registration date already holds the file, so repeated
        // consults do not write it again; the returned path is not used.
        if (LocalizaEventoCte(pasta, inf.tpEvento, inf.chCTe, seq).isEmpty())
            grava(fisc, interacao, {inf.tpEvento, inf.chCTe, seq, e.RetInfEvento.dhRegEvento, e.XML});
    }
}

}  // namespace tarvo::cte
