/*
 * Sets up three look-up windows on the shared simple look-up base. Each one names itself, sets its
 * title, its grid columns and its search options, and forwards its search to the matching
 * register's static pesquisa. The chosen option's index arrives as an int and is cast to that
 * register's mode enum. The order of the options must therefore match the enum.
 */
#include "registers/ui/ConsultasViagem.h"

#include "registers/CentroCusto.h"
#include "registers/UnidadesProdutos.h"

namespace tarvo::ui {

TfrmConsCentroCusto::TfrmConsCentroCusto(TDM& dm, QWidget* parent) : TfrmConsSimples(dm, parent)
{
    setObjectName(QStringLiteral("frmConsCentroCusto"));
    setWindowTitle(QStringLiteral("Consulta Centro de Custo"));
    defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                   {QStringLiteral("CONTA"), QStringLiteral("Conta")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                   {QStringLiteral("CREDITO"), QStringLiteral("Déb. Créd.")},
                   {QStringLiteral("RECEITA"), QStringLiteral("Receita. Desp.")}});
    defineOpcoes({{QStringLiteral("CÓDIGO"), QStringLiteral("Código"), QStringLiteral("9")},
                  {QStringLiteral("NÚMERO DA CONTA"), QStringLiteral("Número da Conta"), QStringLiteral("9.99.999;_")},
                  {QStringLiteral("NOME DA CONTA"), QStringLiteral("Nome da Conta"), {}}},
                 2);
}

PesquisaSql TfrmConsCentroCusto::pesquisa(int modo, const QString& texto) const
{
    // The index is cast to the register's mode without a check, so the option order above must
    // follow that enum.
    return CadastroCentroCusto::pesquisa(static_cast<CadastroCentroCusto::ModoPesquisa>(modo), texto);
}

TfrmConsUnidade::TfrmConsUnidade(TDM& dm, QWidget* parent) : TfrmConsSimples(dm, parent)
{
    setObjectName(QStringLiteral("frmConsUnidade"));
    setWindowTitle(QStringLiteral("Consulta Unidade de Medida"));
    defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    // The window opens on the description search, index 1, which is
    // CadastroUnidadeMedida::ModoPesquisa::Descricao. Index 0 is Codigo.
    defineOpcoes({{QStringLiteral("CÓDIGO"), QStringLiteral("Código"), QStringLiteral("9")},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descrição da Unidade"), {}}},
                 1);
}

PesquisaSql TfrmConsUnidade::pesquisa(int modo, const QString& texto) const
{
    // Mode 0 searches by exact code, and mode 1 by the beginning of the description. For example,
    // (1, "KG") binds "KG%".
    return CadastroUnidadeMedida::pesquisa(static_cast<CadastroUnidadeMedida::ModoPesquisa>(modo), texto);
}

TfrmConsViagemProduto::TfrmConsViagemProduto(TDM& dm, QWidget* parent) : TfrmConsSimples(dm, parent)
{
    setObjectName(QStringLiteral("frmConsViagemProduto"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    defineColunas({{QStringLiteral("COD_PRO"), QStringLiteral("Código")},
                   {QStringLiteral("NOME_PRO"), QStringLiteral("Produto")},
                   {QStringLiteral("UN_MEDIDA"), QStringLiteral("Unidade")}});
    // Same layout as the units: code at index 0, description at index 1, opening on index 1.
    defineOpcoes({{QStringLiteral("CÓDIGO"), QStringLiteral("Código"), QStringLiteral("9")},
                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descrição do Produto"), {}}},
                 1);
}

PesquisaSql TfrmConsViagemProduto::pesquisa(int modo, const QString& texto) const
{
    // Each result carries UN_MEDIDA, the unit's description taken from a subquery and shown in the
    // third column.
    return CadastroViagemProduto::pesquisa(static_cast<CadastroViagemProduto::ModoPesquisa>(modo), texto);
}

}  // namespace tarvo::ui
