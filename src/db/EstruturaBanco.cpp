/*
 * Reads and records schema versions in the VERSAO table and runs the embedded creation and
 * migration scripts through executaScript, each script in a transaction of its own. cria builds an
 * empty database from the schema scripts and first rows. migra reads the database's latest version
 * once, then runs in ascending order each migration file that lies between that version and the
 * program's, recording each version right after its script succeeds.
 */
#include "db/EstruturaBanco.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/ScriptSql.h"
#include "db/Transacao.h"

#include <QDir>
#include <algorithm>
#include <vector>

namespace tarvo::db {

VersaoBanco VersaoBanco::deTexto(const QString& texto)
{
    // Needs exactly two dot-separated integers: " 3.12 " gives 3.12, while "3", "3.1.2" or "3.x"
    // all give 0.0.
    const QStringList partes = texto.trimmed().split(QLatin1Char('.'));
    if (partes.size() != 2)
        return {};
    bool ok1 = false;
    bool ok2 = false;
    VersaoBanco v{partes[0].trimmed().toInt(&ok1), partes[1].trimmed().toInt(&ok2)};
    return ok1 && ok2 ? v : VersaoBanco{};
}

void EstruturaBanco::cria(const VersaoBanco& base)
{
    const QDir pasta(QStringLiteral(":/db/esquema"));
    // Sorted by file name, so the scripts' names set the order in which tables and keys are
    // created.
    QStringList arquivos = pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty())
        throw ErroBanco(QStringLiteral("O programa não traz os scripts de criação do banco."));
    for (const QString& arquivo : arquivos)
        executaScript(m_conexao, leScript(pasta.filePath(arquivo)));
    executaScript(m_conexao, leScript(QStringLiteral(":/db/dados_iniciais.sql")));
    registraVersao(base);
}

VersaoBanco EstruturaBanco::versaoAtual()
{
    Transacao transacao(m_conexao);
    transacao.inicia();
    Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT FIRST 1 NUM_VERSAO||'.'||NUM_RELEASE FROM VERSAO ORDER BY IDVERSAO DESC"));
    consulta.executa();
    // An empty VERSAO table reads as 0.0.
    const VersaoBanco versao = consulta.proximo() ? VersaoBanco::deTexto(consulta.valor(0).toString()) : VersaoBanco{};
    consulta.fecha();
    transacao.commit();
    return versao;
}

int EstruturaBanco::migra(const VersaoBanco& programa, const QString& pastaMigracoes)
{
    const QDir pasta(pastaMigracoes);
    std::vector<std::pair<VersaoBanco, QString>> migracoes;
    for (const QString& arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        // chopped(4) drops ".sql", so "3.12.sql" reads as 3.12; a bad name throws before any
        // migration runs, and so does a file named 0.0.sql, since it equals the unreadable result.
        const VersaoBanco v = VersaoBanco::deTexto(arquivo.chopped(4));
        if (v == VersaoBanco{})
            throw ErroBanco(QStringLiteral("Nome de migração inválido: ") + arquivo);
        migracoes.emplace_back(v, pasta.filePath(arquivo));
    }
    std::sort(migracoes.begin(), migracoes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const VersaoBanco atual = versaoAtual();
    int aplicadas = 0;
    for (const auto& [versao, arquivo] : migracoes) {
        // Only versions above the database and not above the program run: with the database at
        // 3.10, the program at 3.12 and files 3.10 to 3.13, it runs 3.11 then 3.12 and returns 2.
        if (!(atual < versao) || programa < versao)
            continue;
        executaScript(m_conexao, leScript(arquivo));
        registraVersao(versao);
        ++aplicadas;
    }
    return aplicadas;
}

void EstruturaBanco::registraVersao(const VersaoBanco& versao)
{
    // The next IDVERSAO is the greatest one plus one, or 1 on an empty table.
    m_conexao.executa(QStringLiteral("INSERT INTO VERSAO (IDVERSAO, NUM_VERSAO, NUM_RELEASE) "
                                     "SELECT COALESCE(MAX(IDVERSAO), 0) + 1, :versao, :release FROM VERSAO"),
                      {{QStringLiteral("versao"), QString::number(versao.versao)},
                       {QStringLiteral("release"), QString::number(versao.release)}});
}

}  // namespace tarvo::db
