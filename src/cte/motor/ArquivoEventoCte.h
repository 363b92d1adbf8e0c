#pragma once

#include "engine/eventos/TiposEvento.h"

#include <QDateTime>
#include <QString>

namespace tarvo::cte {

class TFiscCTe;
class TArquivosConfCTe;

// The processed file of a CT-e event registered by the authority: event code + key + SEQ +
// "-procEventoCTe.xml". The engine of layout 4.00 writes SEQ with three digits; the classic
// correction-letter editor with two.
QString NomeEventoCte(eventos::TFiscTipoEvento tipo, const QString& chave, int seq, int digitosSeq = 3);

// The event folder of the company for an event type and day (created when missing).
QString PastaEventoCte(const TArquivosConfCTe& arquivos, eventos::TFiscTipoEvento tipo, const QString& cnpj,
                       const QDateTime& data);

// The saved file of an event in `pasta`: the name with `digitosSeq`, else with the other width
// (an event may have been saved by either editor); empty when neither exists.
QString LocalizaEventoCte(const QString& pasta, eventos::TFiscTipoEvento tipo, const QString& chave, int seq,
                          int digitosSeq = 3);

struct EventoRegistrado {
    eventos::TFiscTipoEvento tipo = eventos::TFiscTipoEvento::teCancelamento;
    QString chave;
    int seq = 1;
    QDateTime data;  // picks the year folder
    QString xml;     // the procEventoCTe
};

// Writes the processed event in the company's event folder and returns its path; throws
// EFiscException when there is no processed XML or it cannot be written. Callers write it before
// they record the event on the row, so an event the authority accepted is never lost.
QString GravaEventoCte(const TFiscCTe& fisc, const QString& cnpj, const EventoRegistrado& evento, int digitosSeq = 3);

}  // namespace tarvo::cte
