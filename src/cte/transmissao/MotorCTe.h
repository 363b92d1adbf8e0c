#pragma once

#include <functional>

namespace tarvo::cte {
class TFiscCTe;
}
namespace tarvo::webservices {
class TFiscCTeServicos;
}
namespace tarvo::impressao {
class TFiscCTeDACTEClass;
}

namespace tarvo::cte {

// The engine components the CT-e workflows drive, and the load of the company's parameters
// into them that every operation starts with.
struct MotorCTe {
    TFiscCTe& fisc;
    webservices::TFiscCTeServicos& servicos;
    impressao::TFiscCTeDACTEClass& dacte;
    std::function<void()> carregaParametros;
};

}  // namespace tarvo::cte

namespace tarvo {
class TDM;
}

namespace tarvo::cte {

// The CT-e components of the main data module and their parameter load for the CT-e (model 57).
MotorCTe motorDoDM(TDM& dm);

}  // namespace tarvo::cte
