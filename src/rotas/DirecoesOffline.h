#pragma once

#include "rotas/CoordenadasMunicipios.h"
#include "rotas/Direcoes.h"

namespace tarvo::rotas {

// Distances without a road-map service: the great-circle distance between the municipalities
// of consecutive points times a road factor; the result is marked as an estimate.
class DirecoesOffline : public ServicoDirecoes {
public:
    // Roads run about a fifth longer than the straight line between Brazilian towns.
    static constexpr double kFatorRodoviario = 1.2;

    explicit DirecoesOffline(CoordenadasMunicipios coordenadas, double fatorRodoviario = kFatorRodoviario);

    ResultadoDirecoes calcula(const PedidoDirecoes& pedido) override;

    // Great-circle distance in metres.
    static double distanciaMetros(Coordenada de, Coordenada para);

private:
    CoordenadasMunicipios::Municipio localiza(const QString& endereco) const;

    CoordenadasMunicipios m_coordenadas;
    double m_fator;
};

}  // namespace tarvo::rotas
