#pragma once

#include <QSet>
#include <QString>

namespace tarvo::db {

class Conexao;

// Table and column names that arrive as text are checked against the database's own
// catalogue before they are put into a statement.
class CatalogoBanco {
public:
    explicit CatalogoBanco(Conexao& conexao) : m_conexao(conexao) {}

    bool existeColuna(const QString& tabela, const QString& coluna);
    // The column's name as the catalogue holds it; throws ErroBanco when it is not a column of the table.
    QString exigeColuna(const QString& tabela, const QString& coluna);

private:
    Conexao& m_conexao;
    QSet<QString> m_conhecidas;
};

}  // namespace tarvo::db
