#pragma once

#include <QString>

namespace tarvo::webservices {

class TFiscCTeServicos;

// The virtual authorizer a UF's CT-e go to in contingency: "SVC-RS" or "SVC-SP".
QString AutorizadorContingencia(const QString& uf);

// What the main window's status bar shows of the company's authorizer.
struct SituacaoAutorizador {
    bool disponivel = false;
    QString texto;  // one line for the status bar
    QString dica;   // the details, for the tool tip
};

// Asks the status service once (never again on failure) and tells the answer; when the
// authorizer is unavailable (108, 109...) or does not answer, names the contingency authorizer
// of the UF the operator can switch the emission form to.
SituacaoAutorizador ConsultaSituacaoAutorizador(TFiscCTeServicos& servicos);

}  // namespace tarvo::webservices
