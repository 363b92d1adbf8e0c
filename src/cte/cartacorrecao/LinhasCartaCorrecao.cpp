/*
 * Implements the rows of one CT-e's correction letter as a data set on CTE_CCE. Both key
 * parameters are bound once in the constructor, so the set only needs opening. New rows are
 * numbered from the stored maximum, and rows already sent refuse edits before they are written.
 */
#include "cte/cartacorrecao/LinhasCartaCorrecao.h"

#include "db/Consulta.h"
#include "db/ErroBanco.h"

namespace tarvo::cte {

LinhasCartaCorrecao::LinhasCartaCorrecao(db::Conexao& conexao, int codCte, int codEmp, QObject* parent)
    : db::DataSet(conexao, parent), m_conexao(conexao), m_codCte(codCte), m_codEmp(codEmp)
{
    // Newest sequence first. DESC_STATUS is 'ENVIADO' only for STATUS 1, and a NULL STATUS counts
    // as 0, which shows as not sent.
    defineSql(
        QStringLiteral("SELECT COD, COD_EMP, SEQ, GRUPO, CAMPO, VALOR, NUMERO, STATUS, PROTOCOLO, CHAVE, DH_ENV, "
                       "CASE WHEN COALESCE(STATUS, 0) <> 1 THEN 'NAO ENVIADO' ELSE 'ENVIADO' END AS DESC_STATUS "
                       "FROM CTE_CCE WHERE COD = :COD AND COD_EMP = :COD_EMP ORDER BY SEQ DESC"));
    defineTabelaAtualizacao(QStringLiteral("CTE_CCE"),
                            {QStringLiteral("COD"), QStringLiteral("COD_EMP"), QStringLiteral("SEQ")});
    defineParametro(QStringLiteral("COD"), codCte);
    defineParametro(QStringLiteral("COD_EMP"), codEmp);
    aoNovoRegistro = [this](db::DataSet& dados) {
        // Numbered from the stored rows when the row is created, not when it is stored.
        dados.defineValor(QStringLiteral("SEQ"), proximaSequencia());
        dados.defineValor(QStringLiteral("COD"), m_codCte);
        dados.defineValor(QStringLiteral("COD_EMP"), m_codEmp);
        // Filled by hand so a pending row shows its status before it is read back from the
        // database.
        dados.defineValor(QStringLiteral("DESC_STATUS"), QStringLiteral("NAO ENVIADO"));
    };
    antesGravar = [this](db::DataSet& dados) {
        // Only edits of a sent row are refused; inserting a row is always allowed.
        if (dados.estado() == Estado::Editando && enviada())
            throw db::ErroBanco(QStringLiteral("Carta já foi enviada"));
    };
}

bool LinhasCartaCorrecao::enviadaNaLinha(int linha) const
{
    // Out-of-range rows, such as -1 when the set is empty, count as not sent.
    return linha >= 0 && linha < quantidade() && valorNaLinha(linha, QStringLiteral("STATUS")).toInt() == 1;
}

bool LinhasCartaCorrecao::enviada() const
{
    // A row being inserted is never sent, whatever row index is current meanwhile.
    return estado() != Estado::Inserindo && enviadaNaLinha(linhaAtual());
}

int LinhasCartaCorrecao::proximaSequencia() const
{
    // One more than the highest stored SEQ of the CT-e: stored 1, 2 and 4 give 5, and no rows give
    // 1.
    return db::valorUnico(m_conexao,
                          QStringLiteral("SELECT ( COALESCE( MAX(SEQ), 0 ) + 1  ) PROX FROM CTE_CCE "
                                         "WHERE COD=:COD AND COD_EMP=:COD_EMP"),
                          {{QStringLiteral("COD"), m_codCte}, {QStringLiteral("COD_EMP"), m_codEmp}})
        .toInt();
}

}  // namespace tarvo::cte
