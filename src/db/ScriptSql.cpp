/*
 * Splits SQL scripts into statements and runs them, either together in one transaction or one by
 * one while skipping failures; their text is read from embedded resources or from disk.
 */
#include "db/ScriptSql.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"

#include <QFile>

namespace tarvo::db {

QStringList divideComandos(const QString& script)
{
    QStringList comandos;
    QString atual;
    for (const QString& bruta : script.split(QLatin1Char('\n'))) {
        // Lines are trimmed, so "--" marks a comment only at the start of the trimmed line; a
        // statement ends at a line whose trimmed text ends with ";", which is removed, and text
        // after the last ";" still becomes a statement.
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QStringLiteral("--")))
            continue;
        if (!atual.isEmpty())
            atual += QLatin1Char('\n');
        atual += linha;
        if (linha.endsWith(QLatin1Char(';'))) {
            atual.chop(1);
            comandos << atual.trimmed();
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

void executaScript(Conexao& conexao, const QString& script)
{
    Transacao transacao(conexao);
    transacao.inicia();
    for (const QString& comando : divideComandos(script)) {
        try {
            Consulta consulta(transacao);
            consulta.prepara(comando);
            consulta.executa();
            // DDL must be committed before later statements can use the new objects.
            if (comando.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive) ||
                comando.startsWith(QStringLiteral("ALTER"), Qt::CaseInsensitive) ||
                comando.startsWith(QStringLiteral("DROP"), Qt::CaseInsensitive))
                transacao.reinicia();
        } catch (const ErroBanco& e) {
            // The failed statement is appended to the message, while the error's kind and server
            // text are kept.
            throw ErroBanco(e.mensagem() + QStringLiteral("\nComando: ") + comando, e.tipo(), e.detalheServidor());
        }
    }
    transacao.commit();
}

int executaScriptIgnorandoErros(Conexao& conexao, const QString& script)
{
    int executados = 0;
    for (const QString& comando : divideComandos(script)) {
        try {
            conexao.executa(comando);
            ++executados;
        } catch (const ErroBanco&) {
            // Rows that already exist fail on their key; that is expected.
        }
    }
    return executados;
}

QString leScript(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroBanco(QStringLiteral("Script não encontrado: ") + caminho);
    return QString::fromUtf8(arquivo.readAll());
}

}  // namespace tarvo::db
