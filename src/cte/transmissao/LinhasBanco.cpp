#include "cte/transmissao/LinhasBanco.h"

#include "db/Consulta.h"
#include "db/Transacao.h"

namespace tarvo::cte {

QList<QVariantMap> leLinhas(db::Conexao& conexao, const QString& sql, const QVariantMap& parametros)
{
    db::Transacao transacao(conexao);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
    QList<QVariantMap> linhas;
    while (consulta.proximo()) {
        QVariantMap linha;
        for (int i = 0; i < consulta.colunas(); ++i)
            linha.insert(consulta.nomeColuna(i), consulta.valor(i));
        linhas.append(linha);
    }
    consulta.fecha();
    transacao.commit();
    return linhas;
}

}  // namespace tarvo::cte
