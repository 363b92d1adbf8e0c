#pragma once

#include <QString>

namespace tarvo::db {

class Conexao;

// Loads the public reference tables (IBGE municipalities with their UF, BACEN countries,
// CFOP) from the CSV files of a data folder into empty tables; a table that already has
// rows is left as it is.
struct ResultadoImportacao {
    int municipios = 0;
    int paises = 0;
    int cfops = 0;
};

ResultadoImportacao importaTabelasReferencia(Conexao& conexao, const QString& pastaDados);

}  // namespace tarvo::db
