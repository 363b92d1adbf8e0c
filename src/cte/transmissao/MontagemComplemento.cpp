/*
 * Fills the complement group of the engine CT-e from the stored row: the free texts, the route
 * flow with its stops, the delivery forecast, the computed origin and destination addresses and
 * the observation lists. Free-text observations are not written here. They are collected in
 * m_observacoes, which observacoes() joins later.
 */
#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "cte/transmissao/MontagemCte.h"

namespace tarvo::cte {

void MontagemCte::complemento()
{
    TCompl& compl_ = m_cte.compl_;
    compl_.xCaracAd = textoCampo(QStringLiteral("INF_TRANSPORTE"));
    compl_.xCaracSer = textoCampo(QStringLiteral("INF_SERVICO"));
    compl_.xEmi = textoCampo(QStringLiteral("INF_EMITENTE"));

    // One parameter map serves all the route queries; a NULL FLUXO_ROTA is bound as NULL.
    const QVariantMap emp{{QStringLiteral("emp"), campo(QStringLiteral("COD_EMP"))},
                          {QStringLiteral("rota"), campo(QStringLiteral("FLUXO_ROTA"))}};
    if (!campo(QStringLiteral("FLUXO_ROTA")).isNull()) {
        const QVariantMap rota = m_leitura.linha(
            QStringLiteral("SELECT SIGLA_ORIGEM, SIGLA_DESTINO FROM CTE_ROTAS WHERE COD_EMP = :emp AND COD = :rota"),
            emp);
        compl_.fluxo.xOrig = texto(rota, QStringLiteral("SIGLA_ORIGEM"));
        compl_.fluxo.xDest = texto(rota, QStringLiteral("SIGLA_DESTINO"));
        compl_.fluxo.xRota = textoCampo(QStringLiteral("FLUXO_ROTA"));
        const QList<QVariantMap> paradas = m_leitura.linhas(
            QStringLiteral("SELECT SIGLA FROM CTE_ROTAS_PARADAS WHERE COD_EMP = :emp AND COD_ROTA = :rota "
                           "ORDER BY ORDEM"),
            emp);
        // Stops come in their ORDEM order, one TPass for each stop.
        for (const QVariantMap& parada : paradas)
            compl_.fluxo.pass.append(TPass{texto(parada, QStringLiteral("SIGLA"))});
    }

    TEntrega& entrega = compl_.Entrega;
    const int previsao = campo(QStringLiteral("PREVISAO_ENTREGA")).toInt();
    defineEnum(entrega.tpPer, campo(QStringLiteral("PREVISAO_ENTREGA")));
    // Codes 1 to 3 use a single date and code 4 uses a range. Any other code sets no date, though
    // defineEnum still records the code.
    if (previsao >= 1 && previsao <= 3)
        entrega.dProg = campo(QStringLiteral("PERIODO_INI")).toDate();
    else if (previsao == 4) {
        entrega.dIni = campo(QStringLiteral("PERIODO_INI")).toDate();
        entrega.dFim = campo(QStringLiteral("PERIODO_FIM")).toDate();
    }
    const int hora = campo(QStringLiteral("PREV_HORA_ENTREGA")).toInt();
    defineEnum(entrega.tpHor, campo(QStringLiteral("PREV_HORA_ENTREGA")));
    // The time forecast follows the same rule, using its own columns.
    if (hora >= 1 && hora <= 3)
        entrega.hProg = campo(QStringLiteral("PERIODO_HORA_INI")).toTime();
    else if (hora == 4) {
        entrega.hIni = campo(QStringLiteral("PERIODO_HORA_INI")).toTime();
        entrega.hFim = campo(QStringLiteral("PERIODO_HORA_FIM")).toTime();
    }

    // Runs even without a route: COD = NULL matches no row, so both addresses end up empty. The
    // outer joins keep the route when a sigla has no address.
    const QVariantMap enderecos = m_leitura.linha(
        QStringLiteral("SELECT O.ENDERECO AS ORIGEM, D.ENDERECO AS DESTINO FROM CTE_ROTAS R "
                       "LEFT OUTER JOIN CTE_SIGLAS O ON (O.COD_EMP = R.COD_EMP AND O.SIGLA = R.SIGLA_ORIGEM) "
                       "LEFT OUTER JOIN CTE_SIGLAS D ON (D.COD_EMP = R.COD_EMP AND D.SIGLA = R.SIGLA_DESTINO) "
                       "WHERE R.COD_EMP = :emp AND R.COD = :rota"),
        emp);
    compl_.origCalc = texto(enderecos, QStringLiteral("ORIGEM"));
    compl_.destCalc = texto(enderecos, QStringLiteral("DESTINO"));

    const QString obs = textoCampo(QStringLiteral("OBS"));
    // Line breaks become " | ", so a multi-line note stays a single item of the list.
    if (!obs.isEmpty())
        m_observacoes.adiciona(QString(obs).replace(QLatin1String("\r\n"), QLatin1String(" | ")));
    if (textoCampo(QStringLiteral("CST")) == QLatin1String("99"))
        m_observacoes.adiciona(
            QStringLiteral("Documento emitido por ME ou EPP optante pelo Simples Nacional | Nao gera direito a "
                           "credito fiscal de ICMS"));

    // Container and fiscal observations come from dependent tables, in ORDEM order.
    for (const QVariantMap& o : dependentes(QStringLiteral("CTE_OBS_CONT")))
        compl_.ObsCont.append(TObs{texto(o, QStringLiteral("CAMPOS")), texto(o, QStringLiteral("TEXTO"))});
    for (const QVariantMap& o : dependentes(QStringLiteral("CTE_OBS_FISCO")))
        compl_.ObsFisco.append(TObs{texto(o, QStringLiteral("COMPOS")), texto(o, QStringLiteral("TEXTO"))});
}

}  // namespace tarvo::cte
