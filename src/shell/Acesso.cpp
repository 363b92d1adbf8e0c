/*
 * Decides whether the logged-in user may use a menu function by reading the user's group on the
 * main transaction. A group marked as super group passes at once; otherwise the group's grant row
 * for the function, read in the column that matches the requested letter, decides. Acesso restarts
 * the transaction before the queries, commits after them, and rolls back and rethrows on any
 * error.
 */
#include "shell/Acesso.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo {

namespace {

// True only when the user's group has SUPER_GRUPO "S" once trimmed; a user with no row gives
// false.
bool superGrupo(db::Transacao& transacao)
{
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT G.SUPER_GRUPO FROM USUARIO U INNER JOIN GRUPO_USUARIO G "
                       "ON (U.COD_GRUPO = G.COD_GRUPO) WHERE U.COD_USU = :usuario"));
    consulta.defineParametro(QStringLiteral("usuario"), contexto().vCodUsuario);
    consulta.executa();
    return consulta.proximo() && consulta.valor(0).toString().trimmed() == QLatin1String("S");
}

// Column of FUNCOES_GRUPO_USUARIO holding the letter's grant; empty for an unknown letter.
QString colunaDoTipo(const QString& TipoAcesso)
{
    if (TipoAcesso == QLatin1String("I") || TipoAcesso == QLatin1String("C"))
        return QStringLiteral("INSERIR");
    if (TipoAcesso == QLatin1String("A"))
        return QStringLiteral("ALTERAR");
    if (TipoAcesso == QLatin1String("E"))
        return QStringLiteral("EXCLUIR");
    return {};
}

bool direitoDoGrupo(db::Transacao& transacao, const QString& Funcao, const QString& TipoAcesso)
{
    const QString coluna = colunaDoTipo(TipoAcesso);
    // An unknown letter is refused without running a query.
    if (coluna.isEmpty())
        return false;
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT G.") + coluna +
                     QStringLiteral(" ACESSO FROM USUARIO U INNER JOIN FUNCOES_GRUPO_USUARIO G "
                                    "ON (U.COD_GRUPO = G.COD_GRUPO) INNER JOIN FUNCOES F "
                                    "ON (G.COD_FUNCAO = F.COD_FUNCAO) WHERE U.COD_USU = :usuario "
                                    "AND F.ITEM_MENU = :funcao"));
    consulta.defineParametro(QStringLiteral("usuario"), contexto().vCodUsuario);
    consulta.defineParametro(QStringLiteral("funcao"), Funcao);
    consulta.executa();
    // No grant row for this user and ITEM_MENU means no right for any letter.
    if (!consulta.proximo())
        return false;
    // For "C" the row's existence is enough: the INSERIR column is selected but never read. Every
    // other letter needs its column to read "S" once trimmed.
    return TipoAcesso == QLatin1String("C") || consulta.valor(0).toString().trimmed() == QLatin1String("S");
}

}  // namespace

bool Acesso(TDM& dm, const QString& Funcao, const QString& TipoAcesso)
{
    db::Transacao& transacao = dm.TRPrinc();
    transacao.reinicia();
    try {
        // The group grant is queried only when the user is not in a super group.
        const bool resposta = superGrupo(transacao) || direitoDoGrupo(transacao, Funcao, TipoAcesso);
        transacao.commit();
        return resposta;
    } catch (...) {
        transacao.rollback();
        throw;
    }
}

std::function<bool(const QString&, const QString&)> VerificadorAcesso(TDM& dm)
{
    // dm is captured by reference, so the DM must outlive the returned function.
    return [&dm](const QString& funcao, const QString& tipoAcesso) { return Acesso(dm, funcao, tipoAcesso); };
}

}  // namespace tarvo
