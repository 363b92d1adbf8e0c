#pragma once

#include "email/EnvioEmailExterno.h"

#include <memory>

class QWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// Ties the mail component of DM to the status window and the message dialog (once; later
// calls do nothing). The program calls it when DM is made; the mail windows make sure of it.
void ligaEventosEmail(TDM& dm);

// The hand-over to the external sender as the windows use it: a missing sender is fetched
// in the download window over `pai`.
std::unique_ptr<email::EnvioEmailExterno> criaEnvioExterno(TDM& dm, QWidget* pai);

}  // namespace tarvo::ui
