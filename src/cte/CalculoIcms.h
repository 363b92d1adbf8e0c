#pragma once

#include <QString>

namespace tarvo::db {
class DataSet;
}

namespace tarvo::cte {

// ICMS of a CT-e by its tax situation (CST), from the service value, the base reduction and
// the rate. No rounding; the base is always the full service value.
struct ValoresIcms {
    double pcRedBc = 0;
    double bc = 0;
    double pIcms = 0;
    double vIcms = 0;
    double vCred = 0;
    double valorReceber = 0;
};
ValoresIcms calculaIcms(const QString& cst, double valorPrestacao, double reducao, double aliquota);

// Which ICMS fields the operator may type for a CST.
struct CamposIcms {
    bool reducao = false;
    bool base = false;
    bool aliquota = false;
    bool valor = false;
    bool credito = false;
};
CamposIcms camposIcms(const QString& cst);

// "Calcula ICMS" on the CT-e row being edited: reads CST, VALOR_PRESTACAO, PC_RED_BC and
// P_ICMS, writes PC_RED_BC, BC, P_ICMS, V_ICMS, V_CRED and VALOR_RECEBER.
void aplicaIcms(db::DataSet& cte);

}  // namespace tarvo::cte
