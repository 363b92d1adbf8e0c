#pragma once

#include <QString>

namespace tarvo {
class Interacao;
}

namespace tarvo::eventos {
struct TItemEvento;
}

namespace tarvo::webservices {
class TCTeConsulta;
}

namespace tarvo::cte {

class TFiscCTe;

// Keeps the processed file of an event the authority has just registered, in the company's
// event folder of its registration date; the path, or empty after telling the operator that
// the file could not be written (the event stands at the authority and a consult of the CT-e
// saves it again).
QString guardaEvento(const TFiscCTe& fisc, Interacao& interacao, const eventos::TItemEvento& evento);

// A consult that found the CT-e cancelled: saves the cancellation event of the reply when the
// event folder does not hold it yet (a CT-e cancelled from another program or station).
void guardaCancelamentoConsultado(const TFiscCTe& fisc, Interacao& interacao,
                                  const webservices::TCTeConsulta& consulta);

}  // namespace tarvo::cte
