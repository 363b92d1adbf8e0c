#pragma once

#include <QString>

namespace tarvo::cte {

class TCTe;

// The e-mail address of the document's payer (toma3: sender, forwarder, receiver or recipient as
// assembled; "other": the toma4 party).
QString emailDoTomador(const TCTe& cte);

}  // namespace tarvo::cte
