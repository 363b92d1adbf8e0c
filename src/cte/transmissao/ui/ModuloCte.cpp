#include "cte/transmissao/ui/ModuloCte.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/ui/TransmissaoEmissao.h"
#include "cte/ui/TfrmEmissao.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/principal/ModulosHabilitados.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "shell/ui/VisualizadorQt.h"

namespace tarvo::ui {

void registraModuloCte(RegistroModulos& r)
{
    TDM& dm = r.dm();
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::make_shared<VisualizadorQt>());
    r.liga(QStringLiteral("acaoCTe"), [&r, &dm] {
        r.abreJanela<TfrmEmissao>([&r, &dm] {
            auto* emissao = new TfrmEmissao(dm, r.trabalhadores());
            LigaTransmissao(*emissao, dm);
            return emissao;
        });
    });
    r.habilitaPor(QStringLiteral("acaoCTe"), &ModulosHabilitados::cte);
    r.aoCarregarEmpresa([&dm] { cte::ComponentesCTe::de(dm).CarregaParametros(false); });
}

}  // namespace tarvo::ui
