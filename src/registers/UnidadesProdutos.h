#pragma once

#include "registers/CadastroSimples.h"
#include "registers/PesquisaSql.h"

#include <optional>

namespace tarvo {

class TDM;

// Units of measure of the trip products.
class CadastroUnidadeMedida : public CadastroSimples {
public:
    enum class ModoPesquisa { Codigo = 0, Descricao = 1 };

    explicit CadastroUnidadeMedida(TDM& dm);

    // By code, or by the beginning of the description.
    static PesquisaSql pesquisa(ModoPesquisa modo, const QString& texto);
    // The description of a registered unit; none when the code is not registered.
    static std::optional<QString> descricao(TDM& dm, int codigo);
};

// Products carried on trips, each with its unit.
class CadastroViagemProduto : public CadastroSimples {
public:
    enum class ModoPesquisa { Codigo = 0, Descricao = 1 };

    explicit CadastroViagemProduto(TDM& dm);

    // By code, or by the beginning of the name; each with its unit's description.
    static PesquisaSql pesquisa(ModoPesquisa modo, const QString& texto);
};

}  // namespace tarvo
