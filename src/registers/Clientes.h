#pragma once

#include "db/DataSet.h"
#include "registers/DadosEmpresa.h"

#include <QString>

namespace tarvo {

class TDM;

// The rules of the client register: the CLIENTE rows (not scoped by company), the defaults of
// a new row, city and state filled from the IBGE code, the country name from its code, and the
// code of a new client given just before it is stored.
class CadastroClientes {
public:
    // The list query, without WHERE: a filter adds its condition on one of its columns.
    static QString selectClientes();

    explicit CadastroClientes(TDM& dm);

    db::DataSet& clientes() { return m_clientes; }

    // The found company's data into the current row (put in edit state when needed); the
    // person/entity choice is kept.
    void aplicaDadosReceita(const TDadosEmpresa& dados);

private:
    void aoNovoRegistro(db::DataSet& dados);
    void antesGravar(db::DataSet& dados);
    void confirmaDados(db::DataSet& dados);
    void aoMudarValor(const QString& campo);

    TDM& m_dm;
    db::DataSet m_clientes;
};

}  // namespace tarvo
