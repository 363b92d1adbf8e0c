#pragma once

#include "shell/ui/FiltroConsulta.h"
#include "shell/ui/ModeloDataSet.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

// One choice of "Consultar por": its text, the caption of the search frame and the input mask
// of the search box ("9" alone for digits only; empty for upper-case text).
struct OpcaoConsulta {
    QString texto;
    QString rotulo;
    QString mascara;
};

// One look-up window as data. It searches in one of two ways:
// - with a filter box (no `opcoes`): the rows of `consulta`, opened unfiltered, narrowed while
//   the operator types; the filter compares `expressaoFiltro`, or the search column chosen by a
//   click on a title when that is empty;
// - with "Consultar por" (`opcoes` given): an empty, modal list until "&OK", which gives the
//   chosen option and the typed text to `pesquisa` to set the data set's statement and
//   parameters.
struct DefinicaoConsulta {
    QString objeto = {};  // object name, for the tests and the keyboard rules
    QString titulo = {};
    QString dica = {};  // the window's tooltip
    QList<ColunaGrade> colunas = {};

    QString rotuloFiltro = QStringLiteral("Filtrar :");
    ConsultaFiltravel consulta = {};
    QString expressaoFiltro = {};
    bool daEmpresa = false;       // the statement takes :COD_EMP, the current company
    QVariantMap parametros = {};  // the statement's other named parameters
    bool ordemDaBusca = false;    // the filtered rows come in the order of the search column

    QList<OpcaoConsulta> opcoes = {};
    int opcaoInicial = 0;
    std::function<void(db::DataSet& dados, int opcao, const QString& texto)> pesquisa = {};

    // The openers' targets (Tag) for which "Localizar" or a double-click hands the row
    // over; empty for any.
    QList<int> alvos{0};
    // A letter typed in the grid moves to the first row whose field starts with it.
    QString campoSaltoLetra = {};
};

}  // namespace tarvo::ui
