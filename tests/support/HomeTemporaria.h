#pragma once

#include "db/Conexao.h"

#include <QTemporaryDir>
#include <QVariant>

namespace tarvo::teste {

struct ServidorFirebirdTeste;

// An application home made by the real set-up (database with its first rows and reference
// tables), in a temporary folder removed at the end. The database is embedded, or on the
// test server when one is given.
class HomeTemporaria {
public:
    explicit HomeTemporaria(const ServidorFirebirdTeste* servidor = nullptr);

    QString pasta() const { return m_pasta.path(); }
    QString arquivo(const QString& nome) const { return m_pasta.filePath(nome); }
    db::ParametrosConexao parametros() const;

    // First column of the first row of a query on a connection of its own.
    QVariant valor(const QString& sql, const QVariantMap& parametros = {}) const;
    void executa(const QString& sql, const QVariantMap& parametros = {}) const;
    // One row of `tabela` with the given columns (names as the table's, values as parameters).
    void insere(const QString& tabela, const QVariantMap& colunas) const;

private:
    QTemporaryDir m_pasta;
};

}  // namespace tarvo::teste
