/*
 * Reads and updates the CTE row of one CT-e, always keyed by the current company.
 */
#include "cte/transmissao/RegistroCte.h"

#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "db/Conexao.h"
#include "shell/Contexto.h"

#include <QStringList>

namespace tarvo::cte {

QVariantMap leRegistroCte(db::Conexao& conexao, int cod)
{
    return LeituraBanco(conexao).linha(QStringLiteral("SELECT * FROM CTE WHERE COD_EMP = :emp AND COD = :cod"),
                                       {{QStringLiteral("emp"), contexto().vCodEmpresa}, {QStringLiteral("cod"), cod}});
}

void gravaRegistroCte(db::Conexao& conexao, int cod, const QVariantMap& colunas)
{
    // Column names come from the workflows' code only; values always travel as parameters.
    QStringList atribuicoes;
    QVariantMap parametros{{QStringLiteral("cod_"), cod}, {QStringLiteral("emp_"), contexto().vCodEmpresa}};
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        // For example, {"STATUS": "S"} becomes "STATUS = :STATUS". The key parameters end in "_"
        // so that they cannot clash with a column name.
        atribuicoes << it.key() + QStringLiteral(" = :") + it.key();
        parametros.insert(it.key(), it.value());
    }
    conexao.executa(QStringLiteral("UPDATE CTE SET ") + atribuicoes.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE COD = :cod_ AND COD_EMP = :emp_"),
                    parametros);
}

}  // namespace tarvo::cte
