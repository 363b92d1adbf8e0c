#pragma once

#include "db/DataSet.h"

namespace tarvo {

class TDM;

// The rules of the vehicle register: the vehicles of the current company, numbered within it;
// a new vehicle is the company's own ("P"). The owner's data matter only for a third party's
// vehicle ("T").
class CadastroVeiculos {
public:
    static QString selectVeiculos();
    static QString condicaoEmpresa();  // with the parameter :COD_EMP

    explicit CadastroVeiculos(TDM& dm);

    db::DataSet& veiculos() { return m_veiculos; }

    // Whether the current row is a third party's vehicle (its owner's data are shown).
    bool deTerceiro() const;

private:
    TDM& m_dm;
    db::DataSet m_veiculos;
};

}  // namespace tarvo
