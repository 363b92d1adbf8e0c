#pragma once

#include "cte/ListaCte.h"

#include <vector>

namespace tarvo::cte {

// The dependent lists of a CT-e.
struct ListasCte {
    explicit ListasCte(TDM& dm);

    ListaCte notasFiscais;      // CTE_NOTAS, NF_TIPO 0
    ListaCte nfes;              // CTE_NOTAS, NF_TIPO 1
    ListaCte outrosDocumentos;  // CTE_NOTAS, NF_TIPO 2
    ListaCte carga;
    ListaCte seguro;
    ListaCte perigosos;
    ListaCte veiculosNovos;
    ListaCte servicos;
    ListaCte obsContribuinte;
    ListaCte obsFisco;
    ListaCte veiculos;
    ListaCte motoristas;
    ListaCte valePedagio;
    ListaCte balsas;
    ListaCte docAnterioresEletronicos;  // CTE_DOC_ANT, ELETRONICO 1
    ListaCte docAnterioresPapel;        // CTE_DOC_ANT, ELETRONICO 0

    std::vector<ListaCte*> todas();
};

}  // namespace tarvo::cte
