/*
 * Reads from one PARAMETROS_CTE row which issuing modules a company may use.
 */
#include "shell/principal/ModulosHabilitados.h"

#include "db/Consulta.h"

namespace tarvo {

ModulosHabilitados ModulosHabilitados::le(db::Conexao& conexao, int codEmpresa)
{
    const QVariantMap linha = db::linhaUnica(
        conexao, QStringLiteral("SELECT NUMERO_INICIAL, CTEOS_NUMERO FROM PARAMETROS_CTE WHERE COD_EMP = :cod_emp"),
        {{QStringLiteral("cod_emp"), codEmpresa}});
    // A missing row or a NULL column converts to 0, so the flag is false; CT-e and MDF-e share
    // this one flag.
    const bool numeroCte = linha.value(QStringLiteral("NUMERO_INICIAL")).toLongLong() > 0;
    return {numeroCte, numeroCte, linha.value(QStringLiteral("CTEOS_NUMERO")).toLongLong() > 0};
}

}  // namespace tarvo
