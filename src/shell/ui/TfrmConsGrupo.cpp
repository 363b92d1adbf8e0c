/*
 * Sets up the group look-up on the shared look-up window: three grid columns over
 * CadastroGrupos::selectGrupos(), typed text always filtered on NOME_GRUPO, and the unfiltered
 * list opened right away.
 */
#include "shell/ui/TfrmConsGrupo.h"

#include "shell/Grupos.h"

namespace tarvo::ui {

TfrmConsGrupo::TfrmConsGrupo(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsGrupo"));
    setWindowTitle(QStringLiteral("Consulta de Grupo"));
    defineRotuloFiltro(QStringLiteral("Grupo:"));
    defineColunas({{QStringLiteral("COD_GRUPO"), QStringLiteral("Código")},
                   {QStringLiteral("NOME_GRUPO"), QStringLiteral("Grupo")},
                   {QStringLiteral("SUPER_GRUPO"), QStringLiteral("Super Grupo")}});
    // With the fixed expression "NOME_GRUPO", choosing the "Código" title changes only the search
    // column, not what the typed text is matched against.
    defineConsulta({CadastroGrupos::selectGrupos(), {}, QStringLiteral("NOME_GRUPO")}, QStringLiteral("NOME_GRUPO"));
    // Runs after defineConsulta, since it reads the SQL just stored.
    abreSemFiltro();
}

}  // namespace tarvo::ui
