#pragma once

#include <QString>

namespace tarvo {

// The application home: the folder named on the command line, else TARVO_HOME, else the
// user's data folder (~/.local/share/tarvo).
QString resolvePastaAplicacao(const QString& opcaoHome);

}  // namespace tarvo
