#pragma once

#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmConsSimples.h"

namespace tarvo::ui {

// "Consulta Centro de Custo" (consultas::centrosCusto): CONTA and DESCRICAO to the opener.
class TfrmConsCentroCusto : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsCentroCusto(TDM& dm, QWidget* parent = nullptr)
        : TfrmConsSimples(dm, consultas::centrosCusto(), parent)
    {
    }
};

// "Consulta Unidade de Medida" (consultas::unidades).
class TfrmConsUnidade : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsUnidade(TDM& dm, QWidget* parent = nullptr) : TfrmConsSimples(dm, consultas::unidades(), parent) {}
};

// "Consulta de Produtos" (consultas::produtosViagem): COD_PRO and NOME_PRO to the opener.
class TfrmConsViagemProduto : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsViagemProduto(TDM& dm, QWidget* parent = nullptr)
        : TfrmConsSimples(dm, consultas::produtosViagem(), parent)
    {
    }
};

}  // namespace tarvo::ui
