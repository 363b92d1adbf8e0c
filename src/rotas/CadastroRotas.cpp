/*
 * Stores, loads and deletes the current company's routes: each is a CTE_ROTAS row with its ordered
 * points in CTE_ROTAS_PARADAS, and every query filters by the company code read from contexto() at
 * call time. salva and exclui change both tables inside one db::Transacao and commit only at the
 * end, rolling back on their early exits. carrega reads both tables in one read-only transaction.
 * The anonymous helpers prepare, bind and run a statement on a transaction the caller passes in,
 * so all statements of a call share it.
 */
#include "rotas/CadastroRotas.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::rotas {

namespace {

const QString kTitulo = QStringLiteral("Cadastro de Rotas");

// True when the company has a route with this code; it runs inside the caller's transaction, so
// the check and the UPDATE that follows it share that transaction.
bool rotaExiste(db::Transacao& transacao, int cod)
{
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT 1 FROM CTE_ROTAS WHERE COD_EMP = :COD_EMP AND COD = :COD"));
    consulta.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    consulta.defineParametro(QStringLiteral("COD"), cod);
    consulta.executa();
    return consulta.proximo();
}

// Runs one statement with named parameters in the given transaction; no rows are read back.
void executa(db::Transacao& transacao, const QString& sql, const QVariantMap& parametros)
{
    db::Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
}

}  // namespace

CadastroRotas::CadastroRotas(TDM& dm) : m_dm(dm) {}

// Both joins are outer, so a route whose abbreviation has no CTE_SIGLAS row is still listed, with
// a null address.
QString CadastroRotas::selectRotas()
{
    return QStringLiteral(
        "select r.*, sgo.endereco origem, sgd.endereco destino from cte_rotas r "
        "left outer join cte_siglas SGO on ( sgo.cod_emp = r.cod_emp and sgo.sigla = r.sigla_origem ) "
        "left outer join cte_siglas SGD on ( sgd.cod_emp = r.cod_emp and sgd.sigla = r.sigla_destino )");
}

QString CadastroRotas::enderecoSigla(const QString& sigla)
{
    // A blank abbreviation returns an empty string without a query; otherwise the trimmed
    // abbreviation is looked up and valorUnico's result is converted with toString.
    if (sigla.trimmed().isEmpty())
        return {};
    return db::valorUnico(
               m_dm.Conec(),
               QStringLiteral("SELECT ENDERECO FROM CTE_SIGLAS WHERE COD_EMP = :COD_EMP AND SIGLA = :SIGLA"),
               {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("SIGLA"), sigla.trimmed()}})
        .toString();
}

int CadastroRotas::salva(const Rota& rota)
{
    // The company is read once, so every statement of this save uses the same code.
    const int empresa = contexto().vCodEmpresa;
    int cod = rota.cod;
    // A new route (code 0) gets its code before the transaction starts; a BuscaUltimoCodigo result
    // of 0 shows an error and returns 0 with nothing written.
    if (cod == 0) {
        cod = m_dm.BuscaUltimoCodigo(QStringLiteral("CTE_ROTAS"), QStringLiteral("COD"), QStringLiteral("COD_EMP"),
                                     empresa);
        if (cod == 0) {
            m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao buscar novo código!"), kTitulo + QLatin1Char(' '),
                                           QStringLiteral("ERRO"));
            return 0;
        }
    }
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    // One parameter map serves both the INSERT and the UPDATE.
    const QVariantMap cabecalho{{QStringLiteral("COD"), cod},
                                {QStringLiteral("COD_EMP"), empresa},
                                {QStringLiteral("ORIGEM"), rota.siglaOrigem},
                                {QStringLiteral("DESTINO"), rota.siglaDestino},
                                {QStringLiteral("DISTANCIA"), rota.distanciaKm}};
    // This tests rota.cod and not cod, because for a new route cod already holds the fetched code.
    if (rota.cod == 0) {
        executa(transacao,
                QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL) "
                               "VALUES (:COD, :COD_EMP, :ORIGEM, :DESTINO, :DISTANCIA)"),
                cabecalho);
    } else {
        // An update of a route that is no longer there rolls back and returns 0 without a message,
        // so the route is not recreated.
        if (!rotaExiste(transacao, cod)) {
            transacao.rollback();
            return 0;
        }
        executa(transacao,
                QStringLiteral("UPDATE CTE_ROTAS SET SIGLA_ORIGEM = :ORIGEM, SIGLA_DESTINO = :DESTINO, "
                               "DISTANCIA_TOTAL = :DISTANCIA WHERE COD_EMP = :COD_EMP AND COD = :COD"),
                cabecalho);
    }
    // Points left under this code (a deleted route's, or the previous version's) never carry over.
    executa(transacao, QStringLiteral("DELETE FROM CTE_ROTAS_PARADAS WHERE COD_EMP = :COD_EMP AND COD_ROTA = :COD"),
            {{QStringLiteral("COD_EMP"), empresa}, {QStringLiteral("COD"), cod}});
    // ORDEM follows the list order and starts at 1; three points write 1, 2 and 3, which carrega's
    // ORDER BY ORDEM reads back in the same order.
    int ordem = 0;
    for (const auto& ponto : rota.pontos) {
        // The :SIGLA parameter fills both TITULO and SIGLA, and parada is stored as S or N.
        executa(
            transacao,
            QStringLiteral("INSERT INTO CTE_ROTAS_PARADAS (COD_ROTA, COD_EMP, ORDEM, ENDERECO, TITULO, PARADA, SIGLA) "
                           "VALUES (:COD, :COD_EMP, :ORDEM, :ENDERECO, :SIGLA, :PARADA, :SIGLA)"),
            {{QStringLiteral("COD"), cod},
             {QStringLiteral("COD_EMP"), empresa},
             {QStringLiteral("ORDEM"), ++ordem},
             {QStringLiteral("ENDERECO"), ponto.endereco},
             {QStringLiteral("SIGLA"), ponto.sigla},
             {QStringLiteral("PARADA"), ponto.parada ? QStringLiteral("S") : QStringLiteral("N")}});
    }
    // The commit comes only after the header and all points are written.
    transacao.commit();
    return cod;
}

// Returns nullopt when the company has no route with this code. The sigla, distance and PARADA
// columns are trimmed, but the point address is not. A point is a stop only when PARADA is exactly
// S.
std::optional<Rota> CadastroRotas::carrega(int cod)
{
    const QVariantMap parametros{{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("COD"), cod}};
    // Both the header query and the points query run in this one read-only transaction.
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta cabecalho(transacao);
    cabecalho.prepara(
        QStringLiteral("SELECT SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL FROM CTE_ROTAS "
                       "WHERE COD_EMP = :COD_EMP AND COD = :COD"));
    cabecalho.defineParametros(parametros);
    cabecalho.executa();
    if (!cabecalho.proximo())
        return std::nullopt;
    // The fields follow Rota's declaration order: code, origin, destination, distance in km, then
    // points, which are filled below.
    Rota rota{cod,
              cabecalho.valor(0).toString().trimmed(),
              cabecalho.valor(1).toString().trimmed(),
              cabecalho.valor(2).toDouble(),
              {}};
    db::Consulta pontos(transacao);
    pontos.prepara(
        QStringLiteral("SELECT ENDERECO, SIGLA, PARADA FROM CTE_ROTAS_PARADAS "
                       "WHERE COD_EMP = :COD_EMP AND COD_ROTA = :COD ORDER BY ORDEM"));
    pontos.defineParametros(parametros);
    pontos.executa();
    while (pontos.proximo())
        rota.pontos.append({pontos.valor(0).toString(), pontos.valor(1).toString().trimmed(),
                            pontos.valor(2).toString().trimmed() == QLatin1String("S")});
    transacao.commit();
    return rota;
}

bool CadastroRotas::exclui(int cod)
{
    const QVariantMap parametros{{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("COD"), cod}};
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    // A route named in FLUXO_ROTA of any of the company's CT-e blocks the delete; only the first
    // such CT-e is read, for the message.
    db::Consulta uso(transacao);
    uso.prepara(
        QStringLiteral("SELECT FIRST 1 COALESCE(NUMERO, 0) FROM CTE WHERE COD_EMP = :COD_EMP AND FLUXO_ROTA = :COD"));
    uso.defineParametros(parametros);
    uso.executa();
    if (uso.proximo()) {
        // The number is read before fecha and rollback. A null NUMERO comes back as 0 through
        // COALESCE: 0 gives "CT-e ainda sem número", and 1234 gives "CT-e número 1234".
        const QString numero = uso.valor(0).toString();
        uso.fecha();
        transacao.rollback();
        m_dm.interacao().ExibeMensagem(
            QStringLiteral("A rota %1 é o fluxo de carga de um CT-e e não pode ser excluída.").arg(cod), kTitulo,
            QStringLiteral("INFO"),
            numero == QLatin1String("0") ? QStringLiteral("CT-e ainda sem número")
                                         : QStringLiteral("CT-e número ") + numero);
        return false;
    }
    // The look-up is closed before the deletes run on the same transaction.
    uso.fecha();
    // Points are deleted first and the header second; both deletes are committed together.
    executa(transacao, QStringLiteral("DELETE FROM CTE_ROTAS_PARADAS WHERE COD_EMP = :COD_EMP AND COD_ROTA = :COD"),
            parametros);
    executa(transacao, QStringLiteral("DELETE FROM CTE_ROTAS WHERE COD_EMP = :COD_EMP AND COD = :COD"), parametros);
    transacao.commit();
    return true;
}

}  // namespace tarvo::rotas
