#include "app/modulos/ListaModulos.h"

#include "app/modulos/ModulosPendentes.h"
#include "backup/ui/JanelasBackup.h"
#include "cte/transmissao/ui/ModuloCte.h"
#include "email/ui/ModuloEmail.h"
#include "exportacao/sped/ui/TfrmGeraSped.h"
#include "integracao/contabil/ui/TFrmGerOnvio.h"
#include "registers/ui/ModuloCadastros.h"
#include "relatorios/ui/ModuloRelatorios.h"
#include "rotas/ui/ModuloRotas.h"
#include "treino/ui/ModuloTreino.h"
#include "viagens/ui/ModuloViagens.h"

namespace tarvo::ui {

// Calls each module's registration in turn on the same registry, from the registers and e-mail
// through CT-e, backup, SPED, accounting, routes, trips and reports, to the placeholders and
// training.
void registraModulos(RegistroModulos& registro)
{
    registraModuloCadastros(registro);
    registraModuloEmail(registro);
    registraModuloCte(registro);
    registraModuloBackup(registro);
    registraModuloSped(registro);
    registraModuloContabil(registro);
    registraModuloRotas(registro);
    registraModuloViagens(registro);
    registraModuloRelatorios(registro);
    // The placeholder commands of modules not present in this version.
    registraModulosPendentes(registro);
    registraModuloTreino(registro);
}

}  // namespace tarvo::ui
