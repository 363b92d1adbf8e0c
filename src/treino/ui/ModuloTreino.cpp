/*
 * When AplicaAvisosTreino returns true for the application folder, the main window shows the
 * training notice as a banner.
 */
#include "treino/ui/ModuloTreino.h"

#include "shell/DM.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "treino/AvisosTreino.h"
#include "treino/HomeTreino.h"

namespace tarvo::ui {

void registraModuloTreino(RegistroModulos& registro)
{
    if (treino::AplicaAvisosTreino(registro.dm().pastaAplicacao()))
        registro.mostraFaixa(treino::AvisoTreinamento());
}

}  // namespace tarvo::ui
