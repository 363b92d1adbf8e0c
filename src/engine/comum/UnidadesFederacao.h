#pragma once

#include <QString>

// The 27 federation units and their IBGE codes.
namespace tarvo::uf {

// IBGE code of a UF abbreviation ("SP" -> 35); 0 when it is not one of the 27.
int CodigoUF(const QString& sigla);
// Abbreviation of an IBGE code (35 -> "SP"); empty when unknown.
QString SiglaUF(int codigo);

}  // namespace tarvo::uf
