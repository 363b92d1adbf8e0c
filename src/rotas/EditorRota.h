#pragma once

#include "rotas/CadastroRotas.h"
#include "rotas/Direcoes.h"

#include <QStringList>

#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::rotas {

// The route editor's workflow: the two ends chosen by abbreviation, the points of the
// request, the last computation (what a save stores) and the stored route being edited
// (codRota 0 while creating one). Every change of the points computes the route again; a
// computation that fails is shown and changes nothing.
class EditorRota {
public:
    EditorRota(TDM& dm, ServicoDirecoes& direcoes);

    int codRota() const { return m_codRota; }
    // "Criando Rota" or "Editando Rota " + code.
    QString status() const;

    // Leaving an abbreviation box: the abbreviation and its stored address (empty when none).
    void defineSiglaOrigem(const QString& sigla);
    void defineSiglaDestino(const QString& sigla);
    QString siglaOrigem() const { return m_siglaOrigem; }
    QString siglaDestino() const { return m_siglaDestino; }
    QString enderecoOrigem() const { return m_pedido.origem; }
    QString enderecoDestino() const { return m_pedido.destino; }
    QString enderecoSigla(const QString& sigla) { return m_cadastro.enderecoSigla(sigla); }

    const QList<PontoPassagem>& pontos() const { return m_pedido.pontos; }
    const std::optional<Rota>& calculada() const { return m_calculada; }
    const std::optional<ResultadoDirecoes>& resultado() const { return m_resultado; }

    // The main route between the two ends; the points added before are dropped.
    bool calculaRota();
    // A stop-over needs an abbreviation ("Sigla obrigatória para pontos de parada!").
    bool adicionaPonto(const QString& endereco, const QString& sigla, bool parada);
    bool removePonto(int indice);
    bool sobePonto(int indice);
    bool descePonto(int indice);

    // "Rota 1 (1234,5 km)"; "Distância : 1234,5 km" (an estimate says so); the legs'
    // "Parada em " + end address.
    QStringList rotasDisponiveis() const;
    QString distanciaTexto() const;
    QStringList detalhe() const;

    bool salva();
    // The stored route, computed again; false when it is not there.
    bool carrega(int cod);
    // Only while editing a stored route; no question is asked.
    bool exclui();
    void novo();

    // Kilometres as "0.##" with the decimal comma, followed by " km".
    static QString formataKm(double km);

private:
    bool calcula(const PedidoDirecoes& pedido);

    TDM& m_dm;
    ServicoDirecoes& m_direcoes;
    CadastroRotas m_cadastro;
    int m_codRota = 0;
    QString m_siglaOrigem;
    QString m_siglaDestino;
    PedidoDirecoes m_pedido;
    std::optional<ResultadoDirecoes> m_resultado;
    std::optional<Rota> m_calculada;
};

}  // namespace tarvo::rotas
