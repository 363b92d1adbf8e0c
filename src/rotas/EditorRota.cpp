/*
 * Holds the route being edited: its code (0 while new), the two abbreviations, the last request
 * that computed successfully, its result and the Rota ready to be saved. Each point edit copies
 * the request, changes the copy and calls calcula, which replaces the state only when the service
 * succeeds. A failed edit therefore leaves the previous route and its points unchanged. Saving,
 * loading and deleting go through CadastroRotas.
 */
#include "rotas/EditorRota.h"

#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QLocale>

#include <exception>

namespace tarvo::rotas {

namespace {

const QString kTitulo = QStringLiteral("Cadastro de Rotas");

}  // namespace

EditorRota::EditorRota(TDM& dm, ServicoDirecoes& direcoes) : m_dm(dm), m_direcoes(direcoes), m_cadastro(dm) {}

QString EditorRota::status() const
{
    return m_codRota != 0 ? QStringLiteral("Editando Rota ") + QString::number(m_codRota)
                          : QStringLiteral("Criando Rota");
}

void EditorRota::defineSiglaOrigem(const QString& sigla)
{
    m_siglaOrigem = sigla.trimmed().toUpper();
    // This changes the request's origin address only; nothing is recalculated until a point edit
    // or calculaRota.
    m_pedido.origem = m_cadastro.enderecoSigla(m_siglaOrigem);
}

void EditorRota::defineSiglaDestino(const QString& sigla)
{
    m_siglaDestino = sigla.trimmed().toUpper();
    m_pedido.destino = m_cadastro.enderecoSigla(m_siglaDestino);
}

// On an exception the message is shown and false is returned. The stored request, result and route
// are left untouched. The distance is kept in km, and each point's titulo is stored as its sigla.
bool EditorRota::calcula(const PedidoDirecoes& pedido)
{
    try {
        ResultadoDirecoes resultado = m_direcoes.calcula(pedido);
        Rota rota{m_codRota, m_siglaOrigem, m_siglaDestino, resultado.distanciaMetros() / 1000.0, {}};
        for (const auto& ponto : pedido.pontos)
            rota.pontos.append({ponto.endereco, ponto.titulo, ponto.parada});
        m_pedido = pedido;
        m_resultado = std::move(resultado);
        m_calculada = std::move(rota);
        return true;
    } catch (const std::exception& erro) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Não foi possível calcular a rota."), kTitulo,
                                       QStringLiteral("ERRO"), QString::fromStdString(erro.what()));
        return false;
    }
}

bool EditorRota::calculaRota()
{
    PedidoDirecoes pedido = m_pedido;
    // Recomputes the bare origin-to-destination route, dropping every point.
    pedido.pontos.clear();
    return calcula(pedido);
}

bool EditorRota::adicionaPonto(const QString& endereco, const QString& sigla, bool parada)
{
    // A stop-over needs an abbreviation because it is stored as the point's title and sigla; a
    // pass-through point may have none.
    if (parada && sigla.trimmed().isEmpty()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Sigla obrigatória para pontos de parada!"), kTitulo,
                                       QStringLiteral("INFO"));
        return false;
    }
    PedidoDirecoes pedido = m_pedido;
    pedido.pontos.append({endereco.trimmed(), sigla.trimmed().toUpper(), parada});
    return calcula(pedido);
}

bool EditorRota::removePonto(int indice)
{
    if (indice < 0 || indice >= m_pedido.pontos.size())
        return false;
    PedidoDirecoes pedido = m_pedido;
    pedido.pontos.removeAt(indice);
    return calcula(pedido);
}

bool EditorRota::sobePonto(int indice)
{
    // Index 0 cannot move up; index 2 swaps with index 1.
    if (indice <= 0 || indice >= m_pedido.pontos.size())
        return false;
    PedidoDirecoes pedido = m_pedido;
    pedido.pontos.move(indice, indice - 1);
    return calcula(pedido);
}

bool EditorRota::descePonto(int indice)
{
    // The last point cannot move down.
    if (indice < 0 || indice + 1 >= m_pedido.pontos.size())
        return false;
    PedidoDirecoes pedido = m_pedido;
    pedido.pontos.move(indice, indice + 1);
    return calcula(pedido);
}

QString EditorRota::formataKm(double km)
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    // Trailing zeros are cut, then a bare comma. So 12.50 gives "12,5 km" and 100.00 gives "100
    // km"; the comma stops the cut before the integer zeros.
    QString texto = brasil.toString(km, 'f', 2);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char(',')))
        texto.chop(1);
    return texto + QStringLiteral(" km");
}

QStringList EditorRota::rotasDisponiveis() const
{
    if (!m_resultado)
        return {};
    // The service result gives a single route, always labelled Rota 1.
    return {QStringLiteral("Rota 1 (") + formataKm(m_resultado->distanciaMetros() / 1000.0) + QLatin1Char(')')};
}

QString EditorRota::distanciaTexto() const
{
    if (!m_resultado)
        return QStringLiteral("Distância : ");
    return QStringLiteral("Distância : ") + formataKm(m_resultado->distanciaMetros() / 1000.0) +
           (m_resultado->estimativa ? QStringLiteral(" (estimativa)") : QString());
}

QStringList EditorRota::detalhe() const
{
    QStringList linhas;
    if (m_resultado)
        for (const auto& trecho : m_resultado->trechos)
            linhas << QStringLiteral("Parada em ") + trecho.enderecoFim + QStringLiteral(" (") +
                          formataKm(trecho.distanciaMetros / 1000.0) + QLatin1Char(')');
    return linhas;
}

bool EditorRota::salva()
{
    if (!m_calculada) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Crie uma Rota Primeiro!"), kTitulo + QLatin1Char(' '),
                                       QStringLiteral("INFO"));
        return false;
    }
    Rota rota = *m_calculada;
    // The current code decides between insert (0) and update, and the code returned is kept so the
    // next save updates the route.
    rota.cod = m_codRota;
    const int cod = m_cadastro.salva(rota);
    if (cod == 0)
        return false;
    m_codRota = cod;
    m_calculada->cod = cod;
    m_dm.interacao().ExibeMensagem(QStringLiteral("Rota salva Com Sucesso!"), kTitulo, QStringLiteral("INFO"));
    return true;
}

bool EditorRota::carrega(int cod)
{
    const auto rota = m_cadastro.carrega(cod);
    if (!rota)
        return false;
    // The state is reset before the stored values are applied, so nothing of the previous route
    // remains.
    novo();
    m_codRota = cod;
    defineSiglaOrigem(rota->siglaOrigem);
    defineSiglaDestino(rota->siglaDestino);
    PedidoDirecoes pedido = m_pedido;
    for (const auto& ponto : rota->pontos)
        pedido.pontos.append({ponto.endereco, ponto.sigla, ponto.parada});
    if (!calcula(pedido)) {
        // The stored route stays editable even when it cannot be computed again now.
        m_pedido = pedido;
        // In that case m_resultado stays empty, so the distance text and the detail are blank
        // until a recalculation succeeds.
        m_calculada = *rota;
    }
    return true;
}

bool EditorRota::exclui()
{
    // A route that was never saved, or that a CT-e still uses, returns false and keeps the
    // editor's state.
    if (m_codRota <= 0 || !m_cadastro.exclui(m_codRota))
        return false;
    m_dm.interacao().ExibeMensagem(QStringLiteral("Rota Excluida com Sucesso!"), kTitulo, QStringLiteral("INFO"));
    novo();
    return true;
}

void EditorRota::novo()
{
    m_codRota = 0;
    m_siglaOrigem.clear();
    m_siglaDestino.clear();
    m_pedido = {};
    m_resultado.reset();
    m_calculada.reset();
}

}  // namespace tarvo::rotas
