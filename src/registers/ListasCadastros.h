#pragma once

#include <QString>

// The statements of the drop-down lists that windows fill from the registers.
namespace tarvo::listas {

QString clientes();
QString municipios();         // DESC_MOST: "name / UF - IBGE code"
QString veiculosDaEmpresa();  // with the parameter :COD_EMP
QString funcionarios();
QString paises();
QString cfop();  // DESC_MOST: "code-name"; the transport service codes first

}  // namespace tarvo::listas
