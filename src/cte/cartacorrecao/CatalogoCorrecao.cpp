/*
 * Reads and maintains the catalogue of correctable groups and fields on one connection. Single-row
 * reads return a row map, and the toggle of a field runs in its own committed transaction.
 */
#include "cte/cartacorrecao/CatalogoCorrecao.h"

#include "db/Consulta.h"
#include "db/ScriptSql.h"
#include "db/Transacao.h"

namespace tarvo::cte {

bool CatalogoCorrecao::vazio() const
{
    // Firebird's one-row RDB$DATABASE carries the sum of both counts, so the result is true only
    // when both tables are empty.
    return db::valorUnico(m_conexao, QStringLiteral("SELECT (SELECT COUNT(*) FROM CORRECAO_GRUPO) + "
                                                    "(SELECT COUNT(*) FROM CORRECAO_CAMPO) FROM RDB$DATABASE"))
               .toInt() == 0;
}

void CatalogoCorrecao::carregaScript(const QString& arquivo)
{
    db::executaScript(m_conexao, db::leScript(arquivo));
}

QVariantMap CatalogoCorrecao::grupo(const QString& grupo) const
{
    // Matches the group by its name, not by IDGRUPO.
    return db::linhaUnica(m_conexao, QStringLiteral("SELECT * FROM CORRECAO_GRUPO WHERE GRUPO = :GRUPO"),
                          {{QStringLiteral("GRUPO"), grupo}});
}

QString CatalogoCorrecao::selectGrupos()
{
    // Every group, in no set order; callers add their own conditions and ordering.
    return QStringLiteral("SELECT IDGRUPO, GRUPO, DESCRICAO, MODULO FROM CORRECAO_GRUPO");
}

QString CatalogoCorrecao::selectCampos()
{
    // The inner join drops fields whose IDGRUPO has no group row.
    return QStringLiteral(
        "SELECT C.IDCAMPO, C.CAMPO, C.DESCRICAO, C.ATIVO, G.IDGRUPO, G.GRUPO "
        "FROM CORRECAO_CAMPO C INNER JOIN CORRECAO_GRUPO G ON G.IDGRUPO = C.IDGRUPO");
}

QVariantMap CatalogoCorrecao::campo(const QString& grupo, const QString& campo, bool soAtivo) const
{
    // With `soAtivo`, only ATIVO exactly 'S' counts as offered; 'N' or NULL return no row.
    return db::linhaUnica(m_conexao,
                          selectCampos() + QStringLiteral(" WHERE G.GRUPO = :GRUPO AND C.CAMPO = :CAMPO") +
                              (soAtivo ? QStringLiteral(" AND C.ATIVO = 'S'") : QString()),
                          {{QStringLiteral("GRUPO"), grupo}, {QStringLiteral("CAMPO"), campo}});
}

void CatalogoCorrecao::alternaAtivo(int idCampo)
{
    db::Transacao transacao(m_conexao);
    transacao.inicia();
    db::Consulta consulta(transacao);
    // 'S' becomes 'N', and anything else, NULL included, becomes 'S'. An unknown IDCAMPO changes
    // nothing and raises no error.
    consulta.prepara(
        QStringLiteral("UPDATE CORRECAO_CAMPO SET ATIVO = CASE WHEN ATIVO = 'S' THEN 'N' ELSE 'S' END "
                       "WHERE IDCAMPO = :IDCAMPO"));
    consulta.defineParametro(QStringLiteral("IDCAMPO"), idCampo);
    consulta.executa();
    transacao.commit();
}

}  // namespace tarvo::cte
