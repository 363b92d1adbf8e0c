#pragma once

#include <QString>

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

// A query that a filter box narrows: `select` without WHERE or ORDER BY, an optional fixed
// condition (with its own :parameters, defined on the data set) and an optional ORDER BY list.
// The typed text only ever reaches the database as the parameter :FILTRO; the compared
// expression comes from the window's own column list. The comparison ignores case and accents
// ("SAO PA" finds "São Paulo").
struct ConsultaFiltravel {
    QString select;
    QString condicaoFixa;
    QString ordem;

    QString sql(const QString& expressaoFiltro = {}) const;
};

// "%" + text + "%", or "%" for an empty text.
QString padraoFiltro(const QString& texto);

// Reopens the data set with the rows whose expression is like the filter pattern of the text.
void aplicaFiltro(db::DataSet& dados, const ConsultaFiltravel& consulta, const QString& expressao,
                  const QString& texto);

}  // namespace tarvo::ui
