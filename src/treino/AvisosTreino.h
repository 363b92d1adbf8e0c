#pragma once

#include <QString>

namespace tarvo::treino {

// In a training home every sheet the process prints carries the training notice; true when
// the home is one.
bool AplicaAvisosTreino(const QString& pastaAplicacao);

}  // namespace tarvo::treino
