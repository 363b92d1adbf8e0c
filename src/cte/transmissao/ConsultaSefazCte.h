#pragma once

#include <QString>

namespace tarvo::webservices {
class TFiscCTeServicos;
}

namespace tarvo::cte {

// Consults a key at the tax authority; the reply's status (the engine raises for every status
// but authorized and cancelled, which a workflow must read too). A call that got no reply
// raises its error.
int consultaChave(webservices::TFiscCTeServicos& servicos, const QString& chave);

}  // namespace tarvo::cte
