#include "app/modulos/ListaModulos.h"

#include "app/modulos/ModulosPendentes.h"
#include "backup/ui/JanelasBackup.h"
#include "cte/transmissao/ui/ModuloCte.h"
#include "email/ui/ModuloEmail.h"
#include "exportacao/sped/ui/TfrmGeraSped.h"
#include "registers/ui/ModuloCadastros.h"
#include "relatorios/ui/ModuloRelatorios.h"

namespace tarvo::ui {

void registraModulos(RegistroModulos& registro)
{
    registraModuloCadastros(registro);
    registraModuloEmail(registro);
    registraModuloCte(registro);
    registraModuloBackup(registro);
    registraModuloSped(registro);
    registraModuloRelatorios(registro);
    registraModulosPendentes(registro);
}

}  // namespace tarvo::ui
