/*
 * Checks db::EstruturaBanco::migra and db::divideComandos. migra applies the .sql files of a
 * folder whose version names are newer than the one stored in VERSAO, up to the program's version,
 * and records each one. divideComandos splits a script into commands.
 */
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/EstruturaBanco.h"
#include "db/ScriptSql.h"
#include "db/Transacao.h"
#include "support/BancoTemporario.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// ASSERT_TRUE in a void helper returns from the helper only, so the test goes on after a failed
// open.
void escreve(const QTemporaryDir& pasta, const char* nome, const char* conteudo)
{
    QFile f(pasta.filePath(QString::fromLatin1(nome)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

TEST(EstruturaBancoTest, MigracoesAplicadasEmOrdemAteAVersaoDoPrograma)
{
    teste::BancoTemporario banco;
    banco.conexao().executa(
        QStringLiteral("CREATE TABLE VERSAO (IDVERSAO INTEGER NOT NULL PRIMARY KEY, "
                       "NUM_VERSAO VARCHAR(20), NUM_RELEASE VARCHAR(20))"));
    // The database starts at version 1.0.
    banco.conexao().executa(QStringLiteral("INSERT INTO VERSAO VALUES (1, '1', '0')"));
    QTemporaryDir migracoes;
    escreve(migracoes, "1.10.sql", "ALTER TABLE T ADD B VARCHAR(5);\nUPDATE T SET B = 'x';\n");
    escreve(migracoes, "1.2.sql", "-- tabela nova\nCREATE TABLE T (\n  A INTEGER\n);\nINSERT INTO T VALUES (1);\n");
    escreve(migracoes, "2.0.sql", "CREATE TABLE FUTURA (A INTEGER);\n");

    db::EstruturaBanco estrutura(banco.conexao());
    // 1.2 runs before 1.10, and 1.10 alters the T that 1.2 creates, so file names are ordered as
    // numbers. 2.0 lies past {1, 10}, so it is not applied yet.
    EXPECT_EQ(estrutura.migra({1, 10}, migracoes.path()), 2);
    EXPECT_EQ(estrutura.versaoAtual(), (db::VersaoBanco{1, 10}));
    EXPECT_EQ(estrutura.migra({1, 10}, migracoes.path()), 0) << "nada é aplicado duas vezes";

    db::Transacao t(banco.conexao());
    t.inicia();
    db::Consulta q(t);
    q.prepara(QStringLiteral("SELECT A || B FROM T"));
    q.executa();
    ASSERT_TRUE(q.proximo());
    EXPECT_EQ(q.valor(0).toString(), QStringLiteral("1x"));
    t.commit();

    escreve(migracoes, "3.0.sql", "CREATE TABLE QUEBRADA (;\n");
    // 2.0 is now applied first, and then the broken 3.0 throws.
    EXPECT_THROW(estrutura.migra({3, 0}, migracoes.path()), db::ErroBanco);
    EXPECT_EQ(estrutura.versaoAtual(), (db::VersaoBanco{2, 0})) << "a migração que falhou não é registrada";
}

TEST(EstruturaBancoTest, ComandosDoScript)
{
    // Comment and blank lines are dropped, leading spaces on each line are trimmed, and a ; inside
    // quotes does not split. The last command needs no ;.
    EXPECT_EQ(db::divideComandos(QStringLiteral(
                  "-- c\nCREATE TABLE X (\n A INTEGER\n);\n\nINSERT INTO X VALUES ('a;b');\nSELECT 1 FROM X")),
              (QStringList{QStringLiteral("CREATE TABLE X (\nA INTEGER\n)"),
                           QStringLiteral("INSERT INTO X VALUES ('a;b')"), QStringLiteral("SELECT 1 FROM X")}));
}

}  // namespace
