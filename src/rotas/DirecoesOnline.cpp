/*
 * Asks an HTTP directions service for a driving route and turns its JSON answer into legs. calcula
 * builds the query URL, makes one request with the configured timeout and hands the body to
 * leResposta. Every failure is thrown as a runtime_error whose message starts with "Serviço de
 * rotas:".
 */
#include "rotas/DirecoesOnline.h"

#include "engine/seguranca/TransporteHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace tarvo::rotas {

namespace {

[[noreturn]] void falha(const QString& motivo)
{
    throw std::runtime_error(QStringLiteral("Serviço de rotas: %1").arg(motivo).toStdString());
}

}  // namespace

DirecoesOnline::DirecoesOnline(QString endereco, QString chave, int timeOutMs)
    : m_endereco(std::move(endereco)), m_chave(std::move(chave)), m_timeOutMs(timeOutMs)
{
}

ResultadoDirecoes DirecoesOnline::calcula(const PedidoDirecoes& pedido)
{
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("origin"), pedido.origem);
    consulta.addQueryItem(QStringLiteral("destination"), pedido.destino);
    if (!pedido.pontos.isEmpty()) {
        QStringList pontos;
        for (const auto& ponto : pedido.pontos)
            pontos << (ponto.parada ? QString() : QStringLiteral("via:")) + ponto.endereco;
        consulta.addQueryItem(QStringLiteral("waypoints"), pontos.join(QLatin1Char('|')));
    }
    consulta.addQueryItem(QStringLiteral("mode"), QStringLiteral("driving"));
    consulta.addQueryItem(QStringLiteral("units"), QStringLiteral("metric"));
    consulta.addQueryItem(QStringLiteral("language"), QStringLiteral("pt-BR"));
    consulta.addQueryItem(QStringLiteral("key"), m_chave);
    QUrl url(m_endereco);
    // The query is already fully encoded, so StrictMode sets it without further changes.
    url.setQuery(consulta.query(QUrl::FullyEncoded), QUrl::StrictMode);

    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = m_timeOutMs;
    const auto resposta = seguranca::ExecutaHttp({url.toString(QUrl::FullyEncoded), {}, {}, {}, {}}, opcoes);
    // A transport error is checked first and reported with its description; after that, any status
    // other than 200 is an error.
    if (resposta.erroInterno != 0)
        falha(resposta.descricao);
    if (resposta.codigoHttp != 200)
        falha(QStringLiteral("resposta HTTP %1").arg(resposta.codigoHttp));
    return leResposta(resposta.corpo);
}

ResultadoDirecoes DirecoesOnline::leResposta(const QByteArray& json)
{
    QJsonParseError erro;
    // object() of a failed parse is empty; the error is checked right after.
    const QJsonObject raiz = QJsonDocument::fromJson(json, &erro).object();
    if (erro.error != QJsonParseError::NoError)
        falha(QStringLiteral("resposta ilegível (%1)").arg(erro.errorString()));
    const QString status = raiz.value(QStringLiteral("status")).toString();
    const QJsonArray rotas = raiz.value(QStringLiteral("routes")).toArray();
    // The status must be exactly OK, and at least one route is required.
    if (status != QLatin1String("OK") || rotas.isEmpty())
        falha(QStringLiteral("nenhuma rota encontrada (%1)")
                  .arg(status.isEmpty() ? QStringLiteral("sem status") : status));
    ResultadoDirecoes resultado;
    // Only the first route is read. A leg without distance reads as 0 metres.
    for (const auto& trecho : rotas.first().toObject().value(QStringLiteral("legs")).toArray()) {
        const QJsonObject objeto = trecho.toObject();
        resultado.trechos.append(
            {objeto.value(QStringLiteral("distance")).toObject().value(QStringLiteral("value")).toDouble(),
             objeto.value(QStringLiteral("end_address")).toString()});
    }
    // An answer with no legs is rejected, so every result has at least one leg.
    if (resultado.trechos.isEmpty())
        falha(QStringLiteral("rota sem trechos"));
    return resultado;
}

}  // namespace tarvo::rotas
