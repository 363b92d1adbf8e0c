/*
 * Binds the "acaoViagem" menu action to opening the trip register window, built on the program's
 * data module.
 */
#include "viagens/ui/ModuloViagens.h"

#include "shell/principal/menu/RegistroModulos.h"
#include "viagens/ui/TfrmCadViagem.h"

namespace tarvo::ui {

void registraModuloViagens(RegistroModulos& r)
{
    TDM& dm = r.dm();
    r.liga(QStringLiteral("acaoViagem"),
           [&r, &dm] { r.abreJanela<TfrmCadViagem>([&dm] { return new TfrmCadViagem(dm); }); });
}

}  // namespace tarvo::ui
