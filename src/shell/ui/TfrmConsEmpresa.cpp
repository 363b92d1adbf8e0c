/*
 * Sets up the company look-up on the shared look-up window: the filter label, five grid columns
 * over CadastroUsuarios::selectEmpresas(), a filter tied to RAZAO_EMP, and the full list loaded as
 * soon as the window is built.
 */
#include "shell/ui/TfrmConsEmpresa.h"

#include "shell/Usuarios.h"

namespace tarvo::ui {

TfrmConsEmpresa::TfrmConsEmpresa(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsEmpresa"));
    setWindowTitle(QStringLiteral("Consulta de Empresa"));
    defineRotuloFiltro(QStringLiteral("Empresa:"));
    defineColunas({{QStringLiteral("COD_EMP"), QStringLiteral("Código")},
                   {QStringLiteral("CNPJ_EMP"), QStringLiteral("CNPJ")},
                   {QStringLiteral("RAZAO_EMP"), QStringLiteral("Empresa")},
                   {QStringLiteral("CID_EMP"), QStringLiteral("Cidade")},
                   {QStringLiteral("EST_EMP"), QStringLiteral("Estado")}});
    // The fixed expression wins in Filtrar, so typed text always filters on RAZAO_EMP, even after
    // the user picks another column title (for example "Cidade").
    defineConsulta({CadastroUsuarios::selectEmpresas(), {}, QStringLiteral("RAZAO_EMP")}, QStringLiteral("RAZAO_EMP"));
    // Must come after defineConsulta, because the SQL it runs is read from the stored query;
    // without it the grid stays empty until the first filter.
    abreSemFiltro();
}

}  // namespace tarvo::ui
