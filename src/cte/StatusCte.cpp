/*
 * Sets a status column of one CT-e row to 'S', optionally with a justification, through a single
 * UPDATE on the main connection.
 */
#include "cte/StatusCte.h"

#include "db/CatalogoBanco.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo::cte {

void AtualizaStatusCte(TDM& dm, int codigo, const QString& coluna, const QString& status)
{
    // The column name goes into the SQL text as returned by the catalogue's check for table CTE,
    // since a column cannot be a bound parameter.
    QString sql =
        QStringLiteral("UPDATE CTE SET %1 = 'S'").arg(dm.catalogo().exigeColuna(QStringLiteral("CTE"), coluna));
    QVariantMap parametros{{QStringLiteral("cod"), codigo}, {QStringLiteral("emp"), contexto().vCodEmpresa}};
    // The literal text "NULL" means no justification: JUSTIFICA_CANCEL is then left untouched
    // rather than cleared. Any other text, including an empty one, is written.
    if (status != QLatin1String("NULL")) {
        sql += QStringLiteral(", JUSTIFICA_CANCEL = :status");
        parametros[QStringLiteral("status")] = status;
    }
    sql += QStringLiteral(" WHERE COD = :cod AND COD_EMP = :emp");
    dm.Conec().executa(sql, parametros);
}

}  // namespace tarvo::cte
