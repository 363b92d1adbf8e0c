#pragma once

#include "cte/transmissao/TdmFuncoesCte.h"

#include <memory>

namespace tarvo::dfe {
class NumeracaoDocumento;
}

namespace tarvo::cte {

// The "Enviar" button: the checks, the numbering and the send of one CT-e, and the repair that
// reconciles a row with the tax authority's records by a consult.
class EnvioCte {
public:
    explicit EnvioCte(RecursosCte recursos);
    ~EnvioCte();

    void Enviar(int cod);
    void Corrige(int cod);

private:
    // Takes the next number of the company's series for the CT-e; false when a check stopped it
    // with its own message (the caller then checks whether the row got a number).
    bool numera(int cod);

    RecursosCte m_r;
    TdmFuncoesCte m_funcoes;
    std::unique_ptr<dfe::NumeracaoDocumento> m_numeracao;
};

}  // namespace tarvo::cte
