#pragma once

#include "db/DataSet.h"

namespace tarvo {

class TDM;

// The rules of the CFOP register: code and description typed by the operator; the sales
// system's columns get their fixed values on a new row.
class CadastroCfop {
public:
    static QString selectCfop();

    explicit CadastroCfop(TDM& dm);

    db::DataSet& cfops() { return m_cfops; }

private:
    db::DataSet m_cfops;
};

}  // namespace tarvo
