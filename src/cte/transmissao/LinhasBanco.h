#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// The rows of a query read in a short transaction of its own, each as column name (upper
// case) -> value.
QList<QVariantMap> leLinhas(db::Conexao& conexao, const QString& sql, const QVariantMap& parametros = {});

// Text of a column: NULL reads as empty.
inline QString texto(const QVariantMap& linha, const QString& coluna)
{
    return linha.value(coluna).toString();
}

}  // namespace tarvo::cte
