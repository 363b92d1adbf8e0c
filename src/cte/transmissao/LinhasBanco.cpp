/*
 * Wraps database reads in one read-only transaction that lives as long as a LeituraBanco. The
 * transaction is started in the constructor and committed in the destructor, and each query is
 * turned into a list of column-name maps.
 */
#include "cte/transmissao/LinhasBanco.h"

#include "db/Consulta.h"

namespace tarvo::cte {

LeituraBanco::LeituraBanco(db::Conexao& conexao) : m_transacao(conexao, db::Transacao::Modo::SomenteLeitura)
{
    m_transacao.inicia();
}

LeituraBanco::~LeituraBanco()
{
    try {
        m_transacao.commit();
    } catch (const std::exception&) {
        // Only reads were made: nothing is lost when ending the transaction fails.
    }
}

QList<QVariantMap> LeituraBanco::linhas(const QString& sql, const QVariantMap& parametros)
{
    db::Consulta consulta(m_transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
    QList<QVariantMap> linhas;
    // Each row becomes a map keyed by the column names the query reports, kept in result order.
    while (consulta.proximo()) {
        QVariantMap linha;
        for (int i = 0; i < consulta.colunas(); ++i)
            linha.insert(consulta.nomeColuna(i), consulta.valor(i));
        linhas.append(linha);
    }
    consulta.fecha();
    return linhas;
}

QVariantMap LeituraBanco::linha(const QString& sql, const QVariantMap& parametros)
{
    // All rows are fetched before the first one is taken.
    const QList<QVariantMap> todas = linhas(sql, parametros);
    return todas.isEmpty() ? QVariantMap() : todas.first();
}

QList<QVariantMap> leLinhas(db::Conexao& conexao, const QString& sql, const QVariantMap& parametros)
{
    // The temporary object commits its transaction as soon as the rows have been returned.
    return LeituraBanco(conexao).linhas(sql, parametros);
}

}  // namespace tarvo::cte
