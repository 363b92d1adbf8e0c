#include "cte/cartacorrecao/CatalogoCorrecao.h"

#include "db/Consulta.h"
#include "db/ScriptSql.h"
#include "db/Transacao.h"

namespace tarvo::cte {

bool CatalogoCorrecao::vazio() const
{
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
    return db::linhaUnica(m_conexao, QStringLiteral("SELECT * FROM CORRECAO_GRUPO WHERE GRUPO = :GRUPO"),
                          {{QStringLiteral("GRUPO"), grupo}});
}

QVariantMap CatalogoCorrecao::campoAtivo(const QString& grupo, const QString& campo) const
{
    return db::linhaUnica(m_conexao,
                          QStringLiteral("SELECT C.IDCAMPO, C.CAMPO, C.DESCRICAO, C.ATIVO, G.IDGRUPO, G.GRUPO, "
                                         "G.DESCRICAO AS DESCRICAO_GRUPO FROM CORRECAO_CAMPO C "
                                         "INNER JOIN CORRECAO_GRUPO G ON G.IDGRUPO = C.IDGRUPO "
                                         "WHERE G.GRUPO = :GRUPO AND C.CAMPO = :CAMPO AND C.ATIVO = 'S'"),
                          {{QStringLiteral("GRUPO"), grupo}, {QStringLiteral("CAMPO"), campo}});
}

void CatalogoCorrecao::alternaAtivo(int idCampo)
{
    db::Transacao transacao(m_conexao);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("UPDATE CORRECAO_CAMPO SET ATIVO = CASE WHEN ATIVO = 'S' THEN 'N' ELSE 'S' END "
                       "WHERE IDCAMPO = :IDCAMPO"));
    consulta.defineParametro(QStringLiteral("IDCAMPO"), idCampo);
    consulta.executa();
    transacao.commit();
}

}  // namespace tarvo::cte
