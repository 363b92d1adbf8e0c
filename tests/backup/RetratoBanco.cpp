/*
 * Takes a comparable snapshot of a Firebird database for backup tests, and fills a database with
 * known rows. de opens one connection and one transaction and reads the user tables and generators
 * from the system tables. It then counts rows, digests four fixed tables and reads each generator
 * before committing; nomes and resumo each run one query inside that transaction. PopulaBanco
 * writes clients, CT-es and a sequence so a backup has data to carry.
 */
#include "RetratoBanco.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

namespace tarvo::teste {

namespace {

// Returns the first column of every row, trimmed because Firebird system-table names are padded
// with spaces.
QStringList nomes(db::Transacao& transacao, const QString& sql)
{
    db::Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.executa();
    QStringList lista;
    while (consulta.proximo())
        lista << consulta.valor(0).toString().trimmed();
    return lista;
}

QByteArray resumo(db::Transacao& transacao, const QString& tabela)
{
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT * FROM ") + tabela);
    consulta.executa();
    QList<QByteArray> linhas;
    while (consulta.proximo()) {
        // Each column adds its type id, its text and a 0x1f separator. So an integer 1 and a
        // string "1" hash differently, and so do the column splits "ab"+"c" and "a"+"bc".
        QCryptographicHash linha(QCryptographicHash::Sha256);
        for (int i = 0; i < consulta.colunas(); ++i) {
            const QVariant v = consulta.valor(i);
            linha.addData(QByteArray::number(v.typeId()));
            linha.addData(v.toString().toUtf8());
            linha.addData("\x1f");
        }
        linhas << linha.result();
    }
    // Row hashes are sorted before the final hash, so the digest does not depend on the order in
    // which the server returns rows.
    std::sort(linhas.begin(), linhas.end());
    QCryptographicHash total(QCryptographicHash::Sha256);
    for (const QByteArray& l : linhas)
        total.addData(l);
    return total.result().toHex();
}

}  // namespace

RetratoBanco RetratoBanco::de(const db::ParametrosConexao& parametros)
{
    db::Conexao conexao(parametros);
    conexao.conecta();
    // All reads share one transaction, so counts, digests and generator values come from the same
    // view of the data.
    db::Transacao transacao(conexao);
    transacao.inicia();
    RetratoBanco retrato;
    // SYSTEM_FLAG = 0 keeps user relations, and a null VIEW_BLR drops views, leaving only tables.
    const QStringList tabelas =
        nomes(transacao, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                        "AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    for (const QString& tabela : tabelas) {
        db::Consulta contagem(transacao);
        // The name is quoted so it is used exactly as read from the catalog.
        contagem.prepara(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabela));
        contagem.executa();
        contagem.proximo();
        retrato.contagens[tabela] = contagem.valor(0).toLongLong();
    }
    for (const QString& tabela :
         {QStringLiteral("CTE"), QStringLiteral("CLIENTE"), QStringLiteral("EMPRESA"), QStringLiteral("USUARIO")})
        retrato.resumos[tabela] = resumo(transacao, tabela);
    const QStringList geradores =
        nomes(transacao, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0"));
    for (const QString& gerador : geradores) {
        db::Consulta valor(transacao);
        // GEN_ID with an increment of 0 reads the current value without changing it.
        valor.prepara(QStringLiteral("SELECT GEN_ID(\"%1\", 0) FROM RDB$DATABASE").arg(gerador));
        valor.executa();
        valor.proximo();
        retrato.geradores[gerador] = valor.valor(0).toLongLong();
    }
    transacao.commit();
    return retrato;
}

void PopulaBanco(const db::ParametrosConexao& parametros, int ctes)
{
    db::Conexao conexao(parametros);
    conexao.conecta();
    // Inserts fifty clients with codes 1001 to 1050; the CT-es below use them as takers.
    conexao.executa(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
        "INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (:I + 1000, 'CLIENTE ' || :I); I = I + 1; END END"));
    // For CT-e i: it is emitted i minutes after 08:00 on 2024-03-01, and its value is 100 + i mod
    // 900 + 0.25 (i = 1 gives 101.25). Its taker is 1001 + i mod 50 (i = 50 gives 1001), so every
    // taker is one of the clients above. Its key embeds i padded to nine digits.
    conexao.executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO CTE (COD, COD_EMP, MODELO, DH_EMI, VALOR_PRESTACAO, COD_TOMADOR, "
                                   "NUMERO, SERIE, ENVIO_CHAVE, OBS) "
                                   "VALUES (:I, 1, 0, DATEADD(:I MINUTE TO TIMESTAMP '2024-03-01 08:00:00'), "
                                   "100 + MOD(:I, 900) + 0.25, 1001 + MOD(:I, 50), :I, 1, "
                                   "'3524031122233300018157001' || LPAD(:I, 9, '0') || '1000000000', "
                                   "'OBSERVAÇÃO DO CT-E ' || :I); I = I + 1; END END")
                        .arg(ctes));
    conexao.executa(QStringLiteral("CREATE SEQUENCE GEN_TESTE_BACKUP"));
    conexao.executa(QStringLiteral("ALTER SEQUENCE GEN_TESTE_BACKUP RESTART WITH 4242"));
}

}  // namespace tarvo::teste
