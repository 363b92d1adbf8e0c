/*
 * Returns the fixed statements behind the register drop-downs. Only the vehicle statement takes a
 * parameter.
 */
#include "registers/ListasCadastros.h"

namespace tarvo::listas {

QString clientes()
{
    return QStringLiteral("SELECT * FROM CLIENTE ORDER BY NOME_CLI");
}

QString municipios()
{
    return QStringLiteral(
        "SELECT MUNICIPIOS.*, ( DESCRICAO || ' / ' || UF || ' - ' || CODIGO_MUNICIPIO ) "
        "DESC_MOST  FROM MUNICIPIOS");
}

QString veiculosDaEmpresa()
{
    return QStringLiteral("SELECT * FROM VEICULOS WHERE COD_EMP=:COD_EMP");
}

QString funcionarios()
{
    return QStringLiteral("SELECT * FROM FUNCIONARIO");
}

QString paises()
{
    return QStringLiteral("SELECT * FROM PAISES");
}

// The ranking key is 0 or 1, then the code breaks ties. For example, 6352 has mod 352, which is
// between 350 and 360, so its key is 0. 5101 has mod 101, so its key is 1, and 6352 is listed
// first.
QString cfop()
{
    // The codes of a transport service rendered (5.35x, 6.35x, 7.358, x.932) come first.
    return QStringLiteral(
        "select CF.*, ( cf.cod_cfo || '-' || cf.nome_cfo ) DESC_MOST from cfop cf "
        "order by case when cf.cod_cfo >= 5000 and (mod(cf.cod_cfo, 1000) between 350 and 360 "
        "or mod(cf.cod_cfo, 1000) = 932) then 0 else 1 end, cf.cod_cfo");
}

}  // namespace tarvo::listas
