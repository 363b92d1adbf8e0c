#pragma once

#include "registers/PesquisaSql.h"
#include "shell/ui/TfrmConsNovos.h"

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// Sets the data set to a register service's statement and parameters.
void aplicaPesquisa(db::DataSet& dados, const PesquisaSql& pesquisa);

// The "Consultar por" search of a look-up definition, from a register service's search.
template <typename Modo>
auto pesquisaDoServico(PesquisaSql (*servico)(Modo, const QString&))
{
    return [servico](db::DataSet& dados, int opcao, const QString& texto) {
        aplicaPesquisa(dados, servico(static_cast<Modo>(opcao), texto));
    };
}

// A look-up of the small registers: the chosen row goes to the opener's target (Tag).
class TfrmConsSimples : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsSimples(TDM& dm, const DefinicaoConsulta& definicao, QWidget* parent = nullptr);

signals:
    void escolhido(int alvo, const QVariantMap& linha);
};

}  // namespace tarvo::ui
