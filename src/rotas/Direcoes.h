#pragma once

#include <QList>
#include <QString>

namespace tarvo::rotas {

// A point of a route request: a stop-over ends a leg, a pass-through point only bends it.
struct PontoPassagem {
    QString endereco;
    QString titulo;
    bool parada = false;
};

struct PedidoDirecoes {
    QString origem;
    QString destino;
    QList<PontoPassagem> pontos;  // in the order of the route
};

// One leg: from the origin or a stop-over to the next stop-over or the destination.
struct TrechoRota {
    double distanciaMetros = 0;
    QString enderecoFim;
};

struct ResultadoDirecoes {
    QList<TrechoRota> trechos;
    bool estimativa = false;  // computed without a road-map service

    double distanciaMetros() const;
};

// The driving route of a request. Failures (an address that cannot be found, a service that
// does not answer) are exceptions with a message in Portuguese.
class ServicoDirecoes {
public:
    virtual ~ServicoDirecoes() = default;
    virtual ResultadoDirecoes calcula(const PedidoDirecoes& pedido) = 0;
};

}  // namespace tarvo::rotas
