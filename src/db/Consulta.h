#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace tarvo::db {

class Transacao;

// One SQL statement on a transaction: ":name" parameters, execution, rows fetched one at
// a time. Values come back as QVariant: integers as qint64, scaled numerics and floats as
// double, CHAR without its trailing blanks, dates as QDate/QDateTime/QTime, text blobs as
// QString and other blobs as QByteArray; NULL as an invalid QVariant.
class Consulta {
public:
    explicit Consulta(Transacao& transacao);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    void prepara(const QString& sql);
    void defineParametro(const QString& nome, const QVariant& valor);
    void defineParametros(const QVariantMap& valores);
    void executa();
    bool proximo();  // moves to the next row; false when there is none
    void fecha();

    int colunas() const;
    QString nomeColuna(int indice) const;         // the column's name or alias, upper case
    QString tabelaColuna(int indice) const;       // the table it comes from, when it comes from one
    QString campoColuna(int indice) const;        // its name in that table
    int indiceColuna(const QString& nome) const;  // -1 when absent
    QVariant valor(int indice) const;
    QVariant valor(const QString& nome) const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int linhasAfetadas() const;

    const QString& sql() const;
    Transacao& transacao();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

class Conexao;

// One value read in a short transaction of its own: the named column (the first when none is
// named) of the first row; an invalid QVariant when there is no row.
QVariant valorUnico(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {},
                    const QString& coluna = {});

// The first row of a query read in a short transaction of its own, by upper-case column name;
// empty when there is no row.
QVariantMap linhaUnica(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {});

}  // namespace tarvo::db
