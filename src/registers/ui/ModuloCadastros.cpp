/*
 * Binds four main-window actions to opening their register windows through RegistroModulos, each
 * with a factory lambda.
 */
#include "registers/ui/ModuloCadastros.h"

#include "registers/ui/TfrmCadCfop.h"
#include "registers/ui/TfrmCadCliente.h"
#include "registers/ui/TfrmCadFuncionario.h"
#include "registers/ui/TfrmCadVeiculo.h"
#include "shell/principal/menu/RegistroModulos.h"

namespace tarvo::ui {

void registraModuloCadastros(RegistroModulos& r)
{
    // The lambdas capture r and the TDM by reference, so both must outlive the bound actions.
    TDM& dm = r.dm();
    r.liga(QStringLiteral("acaoFuncionarios"),
           [&r, &dm] { r.abreJanela<TfrmCadFuncionario>([&dm] { return new TfrmCadFuncionario(dm); }); });
    r.liga(QStringLiteral("acaoClientes"), [&r, &dm] {
        // Only the client window also receives r's trabalhadores().
        r.abreJanela<TfrmCadCliente>([&r, &dm] { return new TfrmCadCliente(dm, r.trabalhadores()); });
    });
    r.liga(QStringLiteral("acaoVeiculos"),
           [&r, &dm] { r.abreJanela<TfrmCadVeiculo>([&dm] { return new TfrmCadVeiculo(dm); }); });
    r.liga(QStringLiteral("itemCfop"), [&r, &dm] { r.abreJanela<TfrmCadCfop>([&dm] { return new TfrmCadCfop(dm); }); });
}

}  // namespace tarvo::ui
