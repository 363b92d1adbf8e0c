/*
 * Rounds half to even, with a tolerance for binary error in the scaled value. A negative value is
 * rounded as its magnitude and the sign is put back, so -2.345 gives -2.34.
 */
#include "cte/ArredondamentoAbnt.h"

#include <cmath>

namespace tarvo::cte {

double arredondaAbnt(double valor, int casas, double tolerancia)
{
    if (valor < 0)
        return -arredondaAbnt(-valor, casas, tolerancia);
    const double escala = std::pow(10.0, casas);
    const double escalado = valor * escala;
    double inteiro = std::floor(escalado);
    const double resto = escalado - inteiro;
    // For example, 2.345 at 2 decimals scales to about 234.5; the remainder is within tolerance of
    // 0.5 and 234 is even, so the result is 2.34. For 2.355, 235 is odd, so it rounds to 2.36. The
    // else branch rounds up a remainder such as 0.999999 left by binary error.
    if (resto > 0.5 + tolerancia || (std::fabs(resto - 0.5) <= tolerancia && std::fmod(inteiro, 2.0) != 0))
        inteiro += 1;
    else if (resto >= 1 - tolerancia)
        inteiro += 1;
    return inteiro / escala;
}

}  // namespace tarvo::cte
