/*
 * Sets the training notice for every printed sheet only in a training home, and then returns true.
 */
#include "treino/AvisosTreino.h"

#include "engine/impressao/AvisoFolhas.h"
#include "treino/HomeTreino.h"

namespace tarvo::treino {

bool AplicaAvisosTreino(const QString& pastaAplicacao)
{
    if (!EhHomeTreino(pastaAplicacao))
        return false;
    impressao::DefineAvisoFolhas(AvisoTreinamento());
    return true;
}

}  // namespace tarvo::treino
