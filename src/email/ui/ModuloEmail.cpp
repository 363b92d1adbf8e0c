/*
 * Connects the users' register and the mail settings menu items to their windows. The lambdas
 * capture the registry and DM by reference, so both must outlive the menu.
 */
#include "email/ui/ModuloEmail.h"

#include "email/ComponenteEmail.h"
#include "email/ui/TfrmConfigEmail.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "shell/ui/TfrmCadUsuario.h"

namespace tarvo::ui {

void registraModuloEmail(RegistroModulos& r)
{
    TDM& dm = r.dm();
    r.liga(QStringLiteral("itemUsuarios"), [&r, &dm] {
        r.abreJanela<TfrmCadUsuario>([&dm] { return new TfrmCadUsuario(dm, email::EnviaEmail(dm)); });
    });
    r.liga(QStringLiteral("itemConfigEmail"), [&r, &dm] { TfrmConfigEmail::ShowConfigEmail(dm, r.janela()); });
}

}  // namespace tarvo::ui
