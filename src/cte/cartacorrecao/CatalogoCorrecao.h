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
    // The field `campo` of group `grupo` (IDCAMPO, CAMPO, DESCRICAO, ATIVO, IDGRUPO, GRUPO);
    // empty when the group has no such field, or with `soAtivo` when it is not offered for
    // correction.
    QVariantMap campo(const QString& grupo, const QString& campo, bool soAtivo = true) const;
    // Offers the field for correction, or stops offering it.
    void alternaAtivo(int idCampo);

    // The look-ups: groups of the CT-e, active fields with their group, and every field with its
    // group (SELECT without WHERE or ORDER BY; the columns GRUPO, CAMPO, DESCRICAO...).
    static QString selectGrupos();
    static QString selectCampos();

private:
    db::Conexao& m_conexao;
};

}  // namespace tarvo::cte
