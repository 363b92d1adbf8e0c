#pragma once

namespace tarvo {
class TDM;
}

namespace tarvo::empresa {

// Loads the issuing parameters of the selected company into the engine components of the
// main data module (model 67 with `CTEOS`, else 57), creating the company's XML and PDF
// folders under the application home. Errors are shown to the operator; what was applied
// before the failing step stays applied.
void CarregaParametros(TDM& dm, bool CTEOS);

// Loads the mail settings of the selected company into the mail component. Errors propagate.
void ConfigurarEmail(TDM& dm);

}  // namespace tarvo::empresa
