/*
 * Estimates a route with no road-map service. Each address is resolved to a municipality, and the
 * great-circle distance between consecutive points, multiplied by the road factor, is added to the
 * current leg. A stop-over closes that leg.
 */
#include "rotas/DirecoesOffline.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tarvo::rotas {

DirecoesOffline::DirecoesOffline(CoordenadasMunicipios coordenadas, double fatorRodoviario)
    : m_coordenadas(std::move(coordenadas)), m_fator(fatorRodoviario)
{
}

double DirecoesOffline::distanciaMetros(Coordenada de, Coordenada para)
{
    constexpr double raioTerraMetros = 6371000.0;
    const auto radianos = [](double graus) { return graus * std::numbers::pi / 180.0; };
    const double dLat = radianos(para.latitude - de.latitude);
    const double dLng = radianos(para.longitude - de.longitude);
    // Haversine formula. For example, two points one degree of latitude apart give about 111 195
    // m.
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(radianos(de.latitude)) *
                                                           std::cos(radianos(para.latitude)) *
                                                           std::pow(std::sin(dLng / 2), 2);
    // min guards asin against a rounding error that pushes sqrt(a) slightly above 1.
    return 2 * raioTerraMetros * std::asin(std::min(1.0, std::sqrt(a)));
}

CoordenadasMunicipios::Municipio DirecoesOffline::localiza(const QString& endereco) const
{
    if (auto municipio = m_coordenadas.localiza(endereco))
        return *municipio;
    throw std::runtime_error(
        QStringLiteral("Município não encontrado no endereço \"%1\".").arg(endereco.trimmed()).toStdString());
}

ResultadoDirecoes DirecoesOffline::calcula(const PedidoDirecoes& pedido)
{
    QList<PontoPassagem> pontos = pedido.pontos;
    // Origin and destination are added as stop-overs, so the first leg starts at the origin and
    // the last always ends at the destination.
    pontos.prepend({pedido.origem, {}, true});
    pontos.append({pedido.destino, {}, true});

    ResultadoDirecoes resultado;
    resultado.estimativa = true;
    TrechoRota trecho;
    // Every point must resolve to a municipality; the first address that does not throws and gives
    // no result.
    Coordenada anterior = localiza(pontos.first().endereco).posicao;
    for (qsizetype i = 1; i < pontos.size(); ++i) {
        const auto municipio = localiza(pontos[i].endereco);
        trecho.distanciaMetros += distanciaMetros(anterior, municipio.posicao) * m_fator;
        anterior = municipio.posicao;
        // Pass-through points only add distance to the open leg. Origin A, via B, stop C and
        // destination D give two legs: A to B to C, and C to D.
        if (pontos[i].parada) {
            trecho.enderecoFim = municipio.nome + QStringLiteral(", ") + municipio.uf;
            resultado.trechos.append(trecho);
            trecho = {};
        }
    }
    return resultado;
}

}  // namespace tarvo::rotas
