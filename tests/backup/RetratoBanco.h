#pragma once

#include "db/ParametrosConexao.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tarvo::teste {

// What a backup must carry over: the row count of every table, a digest of the rows of a few
// tables (independent of their order) and the value of every generator.
struct RetratoBanco {
    QMap<QString, qint64> contagens;
    QMap<QString, QByteArray> resumos;
    QMap<QString, qint64> geradores;

    static RetratoBanco de(const db::ParametrosConexao& parametros);
    bool operator==(const RetratoBanco&) const = default;
};

// Rows for the backup to carry: `ctes` CT-es of company 1 over a few clients, and the test
// generator GEN_TESTE_BACKUP at 4242.
void PopulaBanco(const db::ParametrosConexao& parametros, int ctes);

}  // namespace tarvo::teste
