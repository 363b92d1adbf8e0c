#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "db/Transacao.h"

namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// Reading for one piece of work: its queries share one transaction, committed at the end. Rows
// come as column name (upper case) -> value.
class LeituraBanco {
public:
    explicit LeituraBanco(db::Conexao& conexao);
    ~LeituraBanco();
    LeituraBanco(const LeituraBanco&) = delete;
    LeituraBanco& operator=(const LeituraBanco&) = delete;

    QList<QVariantMap> linhas(const QString& sql, const QVariantMap& parametros = {});
    // The first row; empty when there is none.
    QVariantMap linha(const QString& sql, const QVariantMap& parametros = {});

private:
    db::Transacao m_transacao;
};

// The rows of a query read in a short transaction of its own.
QList<QVariantMap> leLinhas(db::Conexao& conexao, const QString& sql, const QVariantMap& parametros = {});

// Text of a column: NULL reads as empty.
inline QString texto(const QVariantMap& linha, const QString& coluna)
{
    return linha.value(coluna).toString();
}

}  // namespace tarvo::cte
