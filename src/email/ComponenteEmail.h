#pragma once

namespace tarvo {
class TDM;
class TFiscMail;
}  // namespace tarvo

namespace tarvo::email {

// The program's mail component, kept in the main data module (made on first use).
TFiscMail& EnviaEmail(TDM& dm);

// Loads the mail settings of the selected company into the mail component. Errors propagate.
void ConfigurarEmail(TDM& dm);

}  // namespace tarvo::email
