/*
 * Sets up the vehicle look-up: filter label "Placa:", four columns including the ownership flag,
 * and the vehicle select with the company condition and PLACA given for the search.
 */
#include "registers/ui/TfrmConsVeiculo.h"

#include "db/DataSet.h"
#include "registers/Veiculos.h"
#include "shell/Contexto.h"

namespace tarvo::ui {

TfrmConsVeiculo::TfrmConsVeiculo(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsVeiculo"));
    setWindowTitle(QStringLiteral("Consulta de Veículos"));
    defineRotuloFiltro(QStringLiteral("Placa:"));
    defineColunas({{QStringLiteral("COD"), QStringLiteral("Código ")},
                   {QStringLiteral("RENAVAM"), QStringLiteral("Renavam")},
                   {QStringLiteral("PLACA"), QStringLiteral(" Placa ")},
                   {QStringLiteral("PROPRIEDADE_VEIC"), QStringLiteral(" Próprio ")}});
    defineConsulta({CadastroVeiculos::selectVeiculos(), CadastroVeiculos::condicaoEmpresa(), QStringLiteral("PLACA")},
                   QStringLiteral("PLACA"));
    // COD_EMP is set before abreSemFiltro, so the first opening already carries the current
    // company's code from the context.
    dados().defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    abreSemFiltro();
}

}  // namespace tarvo::ui
