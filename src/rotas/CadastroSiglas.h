#pragma once

#include "db/DataSet.h"

namespace tarvo {
class TDM;
}

namespace tarvo::rotas {

// The place abbreviations of the current company (CTE_SIGLAS), each with its postal address.
class CadastroSiglas {
public:
    explicit CadastroSiglas(TDM& dm);

    db::DataSet& siglas() { return m_siglas; }

    static QString selectSiglas();
    static QString condicaoEmpresa();

private:
    db::DataSet m_siglas;
};

}  // namespace tarvo::rotas
