#pragma once

namespace tarvo::cte {

// Rounding by ABNT NBR 5891 to `casas` decimals: a remainder above half rounds up, below half
// down, and exactly half (within `tolerancia`) to the even last digit.
double arredondaAbnt(double valor, int casas, double tolerancia = 0.00001);

}  // namespace tarvo::cte
