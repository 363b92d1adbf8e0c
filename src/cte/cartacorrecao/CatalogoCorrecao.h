#pragma once

#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// The catalogue of correctable layout groups (CORRECAO_GRUPO) and fields (CORRECAO_CAMPO).
class CatalogoCorrecao {
public:
    explicit CatalogoCorrecao(db::Conexao& conexao) : m_conexao(conexao) {}

    // Neither table holds a row.
    bool vazio() const;
    // Runs the catalogue script file in one transaction: all of it, or nothing on an error
    // (thrown with the statement that failed).
    void carregaScript(const QString& arquivo);

    // The group row named `grupo`; empty when there is none.
    QVariantMap grupo(const QString& grupo) const;
    // The active field `campo` of group `grupo` (with the group's columns); empty when the field
    // does not exist there or is not offered for correction.
    QVariantMap campoAtivo(const QString& grupo, const QString& campo) const;
    // Offers the field for correction, or stops offering it.
    void alternaAtivo(int idCampo);

private:
    db::Conexao& m_conexao;
};

}  // namespace tarvo::cte
