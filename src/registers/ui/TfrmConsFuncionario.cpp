/*
 * Sets up the employee look-up: filter label "Nome:", columns for COD_FUN, NOME_FUN and CPF_FUN,
 * the employee select with no extra condition and NOME_FUN given for the search, then opens the
 * list without a filter.
 */
#include "registers/ui/TfrmConsFuncionario.h"

#include "registers/Funcionarios.h"

namespace tarvo::ui {

TfrmConsFuncionario::TfrmConsFuncionario(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsFuncionario"));
    setWindowTitle(QStringLiteral("Consulta de Funcionários"));
    defineRotuloFiltro(QStringLiteral("Nome:"));
    defineColunas({{QStringLiteral("COD_FUN"), QStringLiteral(" Código do Funcionário ")},
                   {QStringLiteral("NOME_FUN"), QStringLiteral(" Nome do Funcionário ")},
                   {QStringLiteral("CPF_FUN"), QStringLiteral(" Cpf do Funcionário ")}});
    defineConsulta({CadastroFuncionarios::selectFuncionarios(), {}, QStringLiteral("NOME_FUN")},
                   QStringLiteral("NOME_FUN"));
    abreSemFiltro();
}

}  // namespace tarvo::ui
