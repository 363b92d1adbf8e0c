/*
 * Registers the two route menu actions; each click opens one window of its kind through the
 * registry, built on the DM.
 */
#include "rotas/ui/ModuloRotas.h"

#include "rotas/ConfiguracaoDirecoes.h"
#include "rotas/ui/TfrmCadSiglas.h"
#include "rotas/ui/TfrmCriaRota.h"
#include "shell/principal/menu/RegistroModulos.h"

namespace tarvo::ui {

void registraModuloRotas(RegistroModulos& r)
{
    TDM& dm = r.dm();
    r.liga(QStringLiteral("acaoRotas"),
           [&r, &dm] { r.abreJanela<TfrmCadSiglas>([&dm] { return new TfrmCadSiglas(dm); }); });
    // Each opening creates a new directions service from the DM; the window takes ownership of it.
    r.liga(QStringLiteral("acaoSiglas"), [&r, &dm] {
        r.abreJanela<TfrmCriaRota>([&dm] { return new TfrmCriaRota(dm, rotas::criaServicoDirecoes(dm)); });
    });
}

}  // namespace tarvo::ui
