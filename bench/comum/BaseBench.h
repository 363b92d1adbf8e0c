#pragma once

#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <memory>

namespace tarvo::bench {

// A home made by the real set-up for the benchmarks of one program: a fixture derived from it
// writes its rows, then calls abre(), which connects the main data module with user 1 on
// company 1.
class BaseBench {
public:
    void abre();

    teste::HomeTemporaria home;
    teste::InteracaoRoteirizada operador;
    std::unique_ptr<TDM> dm;
};

// The program's one fixture of type T, made on first use, outside the measured loops.
template <class T>
T& fixture()
{
    static T f;
    return f;
}

}  // namespace tarvo::bench
