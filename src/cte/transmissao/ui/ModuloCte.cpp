/*
 * Registers the CT-e module in the main window. It installs the tax authorities' trust chain and a
 * Qt viewer for the DACTE. It adds the "acaoCTe" action, which opens TfrmEmissao with its
 * transmission buttons wired, and enables it through ModulosHabilitados::cte. A service-status
 * monitor is restarted each time a company is loaded.
 */
#include "cte/transmissao/ui/ModuloCte.h"

#include "cte/transmissao/ui/MonitorStatusServico.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/ui/TransmissaoEmissao.h"
#include "cte/ui/TfrmEmissao.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "shell/DM.h"
#include "shell/principal/ModulosHabilitados.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "shell/ui/VisualizadorQt.h"

namespace tarvo::ui {

void registraModuloCte(RegistroModulos& r)
{
    TDM& dm = r.dm();
    // Every engine component of the program trusts the home's chain of the tax authorities.
    seguranca::DefineCadeiaInstalacao(seguranca::ArquivoCadeiaInstalacao(dm.pastaAplicacao()));
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::make_shared<VisualizadorQt>());
    r.liga(QStringLiteral("acaoCTe"), [&r, &dm] {
        r.abreJanela<TfrmEmissao>([&r, &dm] {
            // Each new window gets its own TransmissaoEmissao, which LigaTransmissao parents to
            // that window.
            auto* emissao = new TfrmEmissao(dm, r.trabalhadores());
            LigaTransmissao(*emissao, dm);
            return emissao;
        });
    });
    r.habilitaPor(QStringLiteral("acaoCTe"), &ModulosHabilitados::cte);
    // Parented to the main window, which deletes it; the load callback keeps only the raw pointer.
    auto* monitor = new MonitorStatusServico(dm, r, r.janela());
    r.aoCarregarEmpresa([&dm, monitor] {
        // Parameters are loaded before the monitor restarts, because the monitor copies its
        // configuration from this component.
        cte::ComponentesCTe::de(dm).CarregaParametros(false);
        monitor->reinicia();
    });
}

}  // namespace tarvo::ui
