#pragma once

#include "registers/ui/TfrmConsSimples.h"

namespace tarvo::ui {

// "Consulta Centro de Custo": the six-digit accounts by code, number or name. Targets (Tag):
// 0 the cost-centre register, 1 the trip register, 2 the trip report (CONTA and DESCRICAO).
class TfrmConsCentroCusto : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsCentroCusto(TDM& dm, QWidget* parent = nullptr);

protected:
    PesquisaSql pesquisa(int modo, const QString& texto) const override;
};

// "Consulta Unidade de Medida": units by code or the beginning of the description. Targets:
// 0 the unit register, 1 the trip-product register.
class TfrmConsUnidade : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsUnidade(TDM& dm, QWidget* parent = nullptr);

protected:
    PesquisaSql pesquisa(int modo, const QString& texto) const override;
};

// "Consulta de Produtos": trip products by code or the beginning of the name. Targets: 0 the
// trip-product register, 1 the trip register, 2 the trip report (COD_PRO and NOME_PRO).
class TfrmConsViagemProduto : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TfrmConsViagemProduto(TDM& dm, QWidget* parent = nullptr);

protected:
    PesquisaSql pesquisa(int modo, const QString& texto) const override;
};

}  // namespace tarvo::ui
