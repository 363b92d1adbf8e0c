/*
 * Implements aplicaPesquisa, which puts a search's SQL and each named parameter onto a data set,
 * and the small-register look-up, whose constructor re-emits the base's choice with Tag added so
 * the opener knows the target.
 */
#include "registers/ui/TfrmConsSimples.h"

#include "db/DataSet.h"
#include "shell/DM.h"

namespace tarvo::ui {

void aplicaPesquisa(db::DataSet& dados, const PesquisaSql& pesquisa)
{
    dados.defineSql(pesquisa.sql);
    for (auto it = pesquisa.parametros.begin(); it != pesquisa.parametros.end(); ++it)
        dados.defineParametro(it.key(), it.value());
}

TfrmConsSimples::TfrmConsSimples(TDM& dm, const DefinicaoConsulta& definicao, QWidget* parent)
    : TfrmConsNovos(dm.Conec(), dm.interacao(), definicao, parent)
{
    connect(this, &TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) { emit escolhido(Tag, linha); });
}

}  // namespace tarvo::ui
