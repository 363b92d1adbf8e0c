#pragma once

#include <QVariantMap>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// The CTE row of a CT-e of the current company; empty when there is none.
QVariantMap leRegistroCte(db::Conexao& conexao, int cod);
// Writes the given columns (name -> value; an invalid QVariant writes NULL) of that row and
// commits at once.
void gravaRegistroCte(db::Conexao& conexao, int cod, const QVariantMap& colunas);

// The status text "S", and the NULL that clears a status column.
inline const QVariant kSim = QStringLiteral("S");
inline const QVariant kVazio = QVariant();

}  // namespace tarvo::cte
