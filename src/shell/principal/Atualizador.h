#pragma once

#include <QString>

namespace tarvo {

// Starts the external updater of the application's folder, when it is there, with no
// arguments and that folder as its working folder; no shell is involved. False when it is
// missing or could not be started.
bool IniciaAtualizador(const QString& pastaAplicacao);

}  // namespace tarvo
