#pragma once

#include "rotas/Direcoes.h"

namespace tarvo::rotas {

// A road-map service that answers directions requests in the JSON of the common directions
// APIs: GET address?origin=&destination=&waypoints=&key=... giving routes[0].legs[] with
// distance.value (metres) and end_address. Pass-through points go as "via:" waypoints.
class DirecoesOnline : public ServicoDirecoes {
public:
    DirecoesOnline(QString endereco, QString chave, int timeOutMs = 15000);

    ResultadoDirecoes calcula(const PedidoDirecoes& pedido) override;

    // The answer's legs; throws with the service's status when it has no route.
    static ResultadoDirecoes leResposta(const QByteArray& json);

private:
    QString m_endereco;
    QString m_chave;
    int m_timeOutMs;
};

}  // namespace tarvo::rotas
