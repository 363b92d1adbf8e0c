/*
 * Defines two look-up windows as data, each built on the first call as a function-local static and
 * returned by reference, so every caller shares one definition. Both take the filter-box form:
 * without opcoes, the register class's statement is opened unfiltered and narrowed on the name
 * column it is ordered by.
 */
#include "shell/ui/ConsultasAcesso.h"

#include "shell/Grupos.h"
#include "shell/Usuarios.h"

namespace tarvo::ui::consultas {

// The companies by legal name.
const DefinicaoConsulta& empresas()
{
    // No fixed condition, so every company the statement returns is listed, filtered and ordered
    // by RAZAO_EMP.
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsEmpresa"),
        .titulo = QStringLiteral("Consulta de Empresa"),
        .colunas = {{QStringLiteral("COD_EMP"), QStringLiteral("Código")},
                    {QStringLiteral("CNPJ_EMP"), QStringLiteral("CNPJ")},
                    {QStringLiteral("RAZAO_EMP"), QStringLiteral("Empresa")},
                    {QStringLiteral("CID_EMP"), QStringLiteral("Cidade")},
                    {QStringLiteral("EST_EMP"), QStringLiteral("Estado")}},
        .rotuloFiltro = QStringLiteral("Empresa:"),
        .consulta = {CadastroUsuarios::selectEmpresas(), {}, QStringLiteral("RAZAO_EMP")},
        .expressaoFiltro = QStringLiteral("RAZAO_EMP"),
    };
    return d;
}

// The user groups by name.
const DefinicaoConsulta& grupos()
{
    // The same form for groups, with NOME_GRUPO as both the filter expression and the order.
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsGrupo"),
        .titulo = QStringLiteral("Consulta de Grupo"),
        .colunas = {{QStringLiteral("COD_GRUPO"), QStringLiteral("Código")},
                    {QStringLiteral("NOME_GRUPO"), QStringLiteral("Grupo")},
                    {QStringLiteral("SUPER_GRUPO"), QStringLiteral("Super Grupo")}},
        .rotuloFiltro = QStringLiteral("Grupo:"),
        .consulta = {CadastroGrupos::selectGrupos(), {}, QStringLiteral("NOME_GRUPO")},
        .expressaoFiltro = QStringLiteral("NOME_GRUPO"),
    };
    return d;
}

}  // namespace tarvo::ui::consultas
