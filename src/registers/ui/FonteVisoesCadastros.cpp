/*
 * Maps each list view to the registers' statement and its parameters through one shared, immutable
 * source. Views it does not serve get an empty query.
 */
#include "registers/ui/FonteVisoesCadastros.h"

#include "registers/ListasCadastros.h"
#include "shell/Contexto.h"

namespace tarvo::ui {

namespace {
class FonteCadastros final : public FonteVisoes {
public:
    ConsultaVisao consulta(Visao visao) const override
    {
        switch (visao) {
            case Visao::Clientes:
                return {listas::clientes(), {}};
            case Visao::Municipios:
                return {listas::municipios(), {}};
            case Visao::Veiculos:
                // The company code is read on each call, so a list opened after the company
                // changes shows that company's vehicles.
                return {listas::veiculosDaEmpresa(), {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}}};
            case Visao::Funcionarios:
                return {listas::funcionarios(), {}};
            case Visao::Paises:
                return {listas::paises(), {}};
            case Visao::Cfop:
                return {listas::cfop(), {}};
            // These two views fall through to the empty result below.
            case Visao::UnidadesMDFe:
            case Visao::CST:
                break;
        }
        return {};
    }
};
}  // namespace

const FonteVisoes& fonteVisoesCadastros()
{
    static const FonteCadastros fonte;
    return fonte;
}

}  // namespace tarvo::ui
