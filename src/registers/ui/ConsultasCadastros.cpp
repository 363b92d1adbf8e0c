#include "registers/ui/ConsultasCadastros.h"

#include "registers/CentroCusto.h"
#include "registers/ConsultaClientes.h"
#include "registers/Funcionarios.h"
#include "registers/UnidadesProdutos.h"
#include "registers/Veiculos.h"
#include "registers/ui/TfrmConsSimples.h"

namespace tarvo::ui::consultas {

namespace {
const QString codigo = QStringLiteral("CÓDIGO");
const OpcaoConsulta porCodigo{codigo, QStringLiteral("Código"), QStringLiteral("9")};
}  // namespace

// "Consulta de Cliente": the active clients by code, name or CPF/CNPJ.
const DefinicaoConsulta& clientes()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("FrmConsCli"),
        .titulo = QStringLiteral("Consulta de Cliente"),
        .colunas = {{QStringLiteral("COD_CLI"), codigo},
                    {QStringLiteral("NOME_CLI"), QStringLiteral("NOME")},
                    {QStringLiteral("CNPJ_CLI"), QStringLiteral("CPF/CNPJ")},
                    {QStringLiteral("CIDRES_CLI"), QStringLiteral("CIDADE")},
                    {QStringLiteral("TELRES_CLI"), QStringLiteral("TELEFONE")},
                    {QStringLiteral("NASCIMENTO_CLI"), QStringLiteral("NASCIMENTO")}},
        .opcoes = {porCodigo,
                   {QStringLiteral("NOME"), QStringLiteral("Nome"), {}},
                   {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ/CPF"), {}}},
        .pesquisa = pesquisaDoServico(&ConsultaClientes::pesquisa),
        .alvos = {},
        .campoSaltoLetra = QStringLiteral("NOME_CLI"),
    };
    return d;
}

// "Consulta de Funcionários": employees by name; targets 0 the CT-e window's driver, 1 the trip
// register's driver.
const DefinicaoConsulta& funcionarios()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsFuncionario"),
        .titulo = QStringLiteral("Consulta de Funcionários"),
        .colunas = {{QStringLiteral("COD_FUN"), QStringLiteral(" Código do Funcionário ")},
                    {QStringLiteral("NOME_FUN"), QStringLiteral(" Nome do Funcionário ")},
                    {QStringLiteral("CPF_FUN"), QStringLiteral(" Cpf do Funcionário ")}},
        .rotuloFiltro = QStringLiteral("Nome:"),
        .consulta = {CadastroFuncionarios::selectFuncionarios(), {}, QStringLiteral("NOME_FUN")},
        .expressaoFiltro = QStringLiteral("NOME_FUN"),
        .alvos = {0, 1},
    };
    return d;
}

// The current company's vehicles by plate; targets 0 the CT-e window's vehicle, 1 the trip
// register, 2 the vehicle boxes of the trip report.
const DefinicaoConsulta& veiculos()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsVeiculo"),
        .titulo = QStringLiteral("Consulta de Veículos"),
        .colunas = {{QStringLiteral("COD"), QStringLiteral("Código ")},
                    {QStringLiteral("RENAVAM"), QStringLiteral("Renavam")},
                    {QStringLiteral("PLACA"), QStringLiteral(" Placa ")},
                    {QStringLiteral("PROPRIEDADE_VEIC"), QStringLiteral(" Próprio ")}},
        .rotuloFiltro = QStringLiteral("Placa:"),
        .consulta = {CadastroVeiculos::selectVeiculos(), CadastroVeiculos::condicaoEmpresa(), QStringLiteral("PLACA")},
        .expressaoFiltro = QStringLiteral("PLACA"),
        .daEmpresa = true,
        .alvos = {0, 1, 2},
    };
    return d;
}

// "Consulta Centro de Custo": the six-digit accounts by code, number or name; targets 0 the
// cost-centre register, 1 the trip register, 2 the trip report.
const DefinicaoConsulta& centrosCusto()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsCentroCusto"),
        .titulo = QStringLiteral("Consulta Centro de Custo"),
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("CONTA"), QStringLiteral("Conta")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("CREDITO"), QStringLiteral("Déb. Créd.")},
                    {QStringLiteral("RECEITA"), QStringLiteral("Receita. Desp.")}},
        .opcoes = {porCodigo,
                   {QStringLiteral("NÚMERO DA CONTA"), QStringLiteral("Número da Conta"), QStringLiteral("9.99.999;_")},
                   {QStringLiteral("NOME DA CONTA"), QStringLiteral("Nome da Conta"), {}}},
        .opcaoInicial = 2,
        .pesquisa = pesquisaDoServico(&CadastroCentroCusto::pesquisa),
        .alvos = {},
    };
    return d;
}

// "Consulta Unidade de Medida": units by code or the beginning of the description; targets 0
// the unit register, 1 the trip-product register.
const DefinicaoConsulta& unidades()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsUnidade"),
        .titulo = QStringLiteral("Consulta Unidade de Medida"),
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
        .opcoes = {porCodigo, {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descrição da Unidade"), {}}},
        .opcaoInicial = 1,
        .pesquisa = pesquisaDoServico(&CadastroUnidadeMedida::pesquisa),
        .alvos = {},
    };
    return d;
}

// "Consulta de Produtos": trip products by code or the beginning of the name; targets 0 the
// trip-product register, 1 the trip register, 2 the trip report.
const DefinicaoConsulta& produtosViagem()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsViagemProduto"),
        .titulo = QStringLiteral("Consulta de Produtos"),
        .colunas = {{QStringLiteral("COD_PRO"), QStringLiteral("Código")},
                    {QStringLiteral("NOME_PRO"), QStringLiteral("Produto")},
                    {QStringLiteral("UN_MEDIDA"), QStringLiteral("Unidade")}},
        .opcoes = {porCodigo, {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descrição do Produto"), {}}},
        .opcaoInicial = 1,
        .pesquisa = pesquisaDoServico(&CadastroViagemProduto::pesquisa),
        .alvos = {},
    };
    return d;
}

}  // namespace tarvo::ui::consultas
