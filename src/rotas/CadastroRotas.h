#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::rotas {

// A point of a stored route: TITULO and SIGLA both hold the abbreviation typed for it.
struct PontoRota {
    QString endereco;
    QString sigla;
    bool parada = false;
};

struct Rota {
    int cod = 0;  // 0 while not stored
    QString siglaOrigem;
    QString siglaDestino;
    double distanciaKm = 0;
    QList<PontoRota> pontos;
};

// The routes of the current company (CTE_ROTAS with their points in CTE_ROTAS_PARADAS).
class CadastroRotas {
public:
    explicit CadastroRotas(TDM& dm);

    // The address of the company's abbreviation; empty when it has none.
    QString enderecoSigla(const QString& sigla);

    // Stores the route and exactly its points, numbered 1, 2, ... in one transaction. A new
    // route takes the company's next code; the code stored, 0 when none could be had (the
    // message shown) or an existing route is no longer there.
    int salva(const Rota& rota);

    std::optional<Rota> carrega(int cod);

    // Deletes the route with its points; a route some CT-e refers to is kept (after the
    // message). True when it was deleted.
    bool exclui(int cod);

    // The select of the shared route query: each route with the addresses of its two ends.
    static QString selectRotas();

private:
    TDM& m_dm;
};

}  // namespace tarvo::rotas
