#pragma once

#include "db/DataSet.h"

namespace tarvo {

class TDM;

// The rules of the employee (driver) register: employees are shared by every company; a new
// one is admitted today and gets its code just before it is stored; the CPF is kept punctuated.
class CadastroFuncionarios {
public:
    static QString selectFuncionarios();

    explicit CadastroFuncionarios(TDM& dm);

    db::DataSet& funcionarios() { return m_funcionarios; }

private:
    TDM& m_dm;
    db::DataSet m_funcionarios;
};

}  // namespace tarvo
