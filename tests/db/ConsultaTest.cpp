/*
 * Tests the database layer on a temporary database. Conexao runs statements with named parameters
 * and keeps a per-connection cache of prepared commands. Transacao brackets the work of Consulta,
 * which prepares, binds, executes and then reads one row per proximo call; linhaUnica and
 * valorUnico fetch a single row or value. In each test here a transaction is started before a
 * Consulta is prepared on it. Server errors arrive as ErroBanco, which reports duplicate keys and
 * lock conflicts.
 */
#include "db/CacheComandos.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "support/BancoTemporario.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The columns cover integer, varchar, char, numeric, date, timestamp and a text blob, so
        // each type is written and read back.
        banco.conexao().executa(
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), SIGLA CHAR(4), "
                           "VALOR NUMERIC(15,2), DATA DATE, MOMENTO TIMESTAMP, TEXTO BLOB SUB_TYPE TEXT)"));
    }
    teste::BancoTemporario banco;
};

TEST_F(ConsultaTest, GravaELeCadaTipoPorParametros)
{
    // 70000 characters followed by accented text check a long blob value and its encoding
    // together.
    const QString longo = QString(70000, QLatin1Char('x')) + QStringLiteral("ção");
    banco.conexao().executa(
        QStringLiteral("INSERT INTO T VALUES (:id, :nome, :sigla, :valor, :data, :momento, :texto)"),
        {{QStringLiteral("id"), 1},
         {QStringLiteral("nome"), QStringLiteral("São Paulo 'x'")},
         {QStringLiteral("sigla"), QStringLiteral("SP")},
         {QStringLiteral("valor"), 1234.56},
         {QStringLiteral("data"), QDate(2026, 3, 14)},
         {QStringLiteral("momento"), QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30, 400))},
         {QStringLiteral("texto"), longo}});

    db::Transacao t(banco.conexao());
    t.inicia();
    db::Consulta q(t);
    // :comentario sits after the SQL comment marker and is never bound. ID is bound for :id, so
    // parameter names match regardless of case.
    q.prepara(
        QStringLiteral("SELECT ID, NOME, SIGLA, VALOR, DATA, MOMENTO, TEXTO, NULL AS NADA FROM T "
                       "WHERE NOME = :nome AND ID = :id -- :comentario"));
    q.defineParametro(QStringLiteral("nome"), QStringLiteral("São Paulo 'x'"));
    q.defineParametro(QStringLiteral("ID"), 1);
    q.executa();
    ASSERT_TRUE(q.proximo());
    EXPECT_EQ(q.valor(QStringLiteral("id")).toLongLong(), 1);
    EXPECT_EQ(q.valor(QStringLiteral("nome")).toString(), QStringLiteral("São Paulo 'x'"));
    // SIGLA is CHAR(4) yet reads back as exactly "SP".
    EXPECT_EQ(q.valor(QStringLiteral("sigla")).toString(), QStringLiteral("SP"));
    EXPECT_DOUBLE_EQ(q.valor(QStringLiteral("valor")).toDouble(), 1234.56);
    EXPECT_EQ(q.valor(QStringLiteral("data")).toDate(), QDate(2026, 3, 14));
    EXPECT_EQ(q.valor(QStringLiteral("momento")).toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30, 400)));
    EXPECT_EQ(q.valor(QStringLiteral("texto")).toString(), longo);
    // The NULL column reads back as an invalid QVariant.
    EXPECT_FALSE(q.valor(QStringLiteral("nada")).isValid());
    // Column 1 is NOME, and its source table is reported as T.
    EXPECT_EQ(q.tabelaColuna(1), QStringLiteral("T"));
    EXPECT_FALSE(q.proximo());
}

TEST_F(ConsultaTest, ErrosDeSqlEChaveDuplicadaViramErroBanco)
{
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    try {
        // Inserting ID 1 a second time must throw, and chaveDuplicada() marks it apart from other
        // errors, such as the syntax error below.
        banco.conexao().executa(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        FAIL() << "chave duplicada aceita";
    } catch (const db::ErroBanco& e) {
        EXPECT_TRUE(e.chaveDuplicada());
    }
    EXPECT_THROW(banco.conexao().executa(QStringLiteral("SELEC 1 FROM T")), db::ErroBanco);
}

TEST_F(ConsultaTest, PrimeiraLinhaPorNomeDeColuna)
{
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'A')"));
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'B')"));
    // The first row comes back as a map keyed by upper-case column names, without the t. alias. A
    // NULL column is present but invalid, and no row gives an empty map.
    const QVariantMap linha = db::linhaUnica(banco.conexao(),
                                             QStringLiteral("SELECT t.id, t.nome, t.sigla FROM T t "
                                                            "WHERE ID >= :id ORDER BY ID"),
                                             {{QStringLiteral("id"), 2}});
    EXPECT_EQ(linha.value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(linha.value(QStringLiteral("NOME")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(linha.contains(QStringLiteral("SIGLA")));
    EXPECT_FALSE(linha.value(QStringLiteral("SIGLA")).isValid());
    EXPECT_TRUE(
        db::linhaUnica(banco.conexao(), QStringLiteral("SELECT * FROM T WHERE ID = :id"), {{QStringLiteral("id"), 9}})
            .isEmpty());
}

TEST_F(ConsultaTest, BlocoExecutavelRecebeParametrosSoNoCabecalho)
{
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    // Only :base in the header is a bound parameter. :ID_T in the body is a local variable and
    // ':nao' in quotes is text. Rows 1 and 2 become 11 and 12, which sum to 23.
    banco.conexao().executa(QStringLiteral("execute block (BASE integer = :base)\n"
                                           "as\n"
                                           "declare ID_T integer;\n"
                                           "begin\n"
                                           "  for select ID from T into :ID_T do\n"
                                           "    update T set VALOR = :ID_T + :BASE, NOME = ':nao' where ID = :ID_T;\n"
                                           "end"),
                            {{QStringLiteral("base"), 10}});
    EXPECT_DOUBLE_EQ(db::valorUnico(banco.conexao(), QStringLiteral("SELECT SUM(VALOR) FROM T")).toDouble(), 23.0);
    EXPECT_EQ(db::valorUnico(banco.conexao(), QStringLiteral("SELECT MIN(NOME) FROM T")).toString(),
              QStringLiteral(":nao"));
}

TEST_F(ConsultaTest, TransacoesIndependentesNaMesmaConexao)
{
    // Two transactions share one connection, and b does not see the insert of 7 that a rolled
    // back.
    db::Transacao a(banco.conexao());
    db::Transacao b(banco.conexao());
    a.inicia();
    db::Consulta insere(a);
    insere.prepara(QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    insere.executa();
    EXPECT_EQ(insere.linhasAfetadas(), 1);
    a.rollback();

    b.inicia();
    db::Consulta conta(b);
    conta.prepara(QStringLiteral("SELECT COUNT(*) FROM T"));
    conta.executa();
    ASSERT_TRUE(conta.proximo());
    EXPECT_EQ(conta.valor(0).toLongLong(), 0);
}

TEST_F(ConsultaTest, LinhaBloqueadaPorOutraConexaoFalhaEmSegundos)
{
    banco.conexao().executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'A')"));
    // A second connection with the same parameters competes for the row that segura updated but
    // has not committed.
    db::Conexao outra(banco.parametros());
    outra.conecta();

    db::Transacao segura(banco.conexao());
    segura.inicia();
    db::Consulta trava(segura);
    trava.prepara(QStringLiteral("UPDATE T SET NOME = 'B' WHERE ID = 1"));
    trava.executa();

    db::Transacao concorrente(outra);
    concorrente.inicia();
    db::Consulta tenta(concorrente);
    tenta.prepara(QStringLiteral("UPDATE T SET NOME = 'C' WHERE ID = 1"));
    try {
        // The competing update must fail with a lock error instead of waiting. Its message says
        // the record is in use by another station.
        tenta.executa();
        FAIL() << "atualização concorrente aceita";
    } catch (const db::ErroBanco& e) {
        EXPECT_TRUE(e.bloqueio()) << e.what();
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("em uso por outra estação")));
    }
}

}  // namespace

// Prepared statements are kept per connection: the same text runs again with other values
// (text into a blob parameter included), two open queries with one text do not share a
// statement, a failed run is not kept, and a structure change or a reconnection starts afresh.
TEST_F(ConsultaTest, ComandosPreparadosSaoReaproveitadosComSeguranca)
{
    db::Conexao& conexao = banco.conexao();
    const QString insere = QStringLiteral("INSERT INTO T (ID, NOME, TEXTO) VALUES (:id, :nome, :texto)");
    // Three inserts reuse one text. A fourth with duplicate ID 1 fails, yet ID 4 then inserts, so
    // the failed run leaves nothing behind for later runs.
    for (int id = 1; id <= 3; ++id)
        conexao.executa(insere, {{QStringLiteral("id"), id},
                                 {QStringLiteral("nome"), QStringLiteral("N%1").arg(id)},
                                 {QStringLiteral("texto"), QStringLiteral("texto %1").arg(id)}});
    EXPECT_THROW(conexao.executa(insere, {{QStringLiteral("id"), 1},
                                          {QStringLiteral("nome"), QString()},
                                          {QStringLiteral("texto"), QString()}}),
                 db::ErroBanco);
    conexao.executa(insere, {{QStringLiteral("id"), 4},
                             {QStringLiteral("nome"), QStringLiteral("N4")},
                             {QStringLiteral("texto"), QStringLiteral("texto 4")}});

    const QString porId = QStringLiteral("SELECT NOME, TEXTO FROM T WHERE ID = :id");
    for (int id = 1; id <= 4; ++id) {
        const QVariantMap linha = db::linhaUnica(conexao, porId, {{QStringLiteral("id"), id}});
        EXPECT_EQ(linha.value(QStringLiteral("TEXTO")).toString(), QStringLiteral("texto %1").arg(id));
    }
    // Running a text already seen leaves the cache count unchanged.
    const size_t guardados = conexao.comandos().quantidade();
    db::linhaUnica(conexao, porId, {{QStringLiteral("id"), 1}});
    EXPECT_EQ(conexao.comandos().quantidade(), guardados);

    db::Transacao t(conexao);
    t.inicia();
    const QString todos = QStringLiteral("SELECT ID FROM T WHERE ID >= :de ORDER BY ID");
    // Outer and inner queries share text and transaction while both are open. Each inner query
    // starts at the outer row's ID; for example, ID 2 yields 2, 3 and 4. That gives 4+3+2+1 = 10
    // pairs.
    db::Consulta externa(t);
    externa.prepara(todos);
    externa.defineParametro(QStringLiteral("de"), 1);
    externa.executa();
    int pares = 0;
    while (externa.proximo()) {
        db::Consulta interna(t);
        interna.prepara(todos);
        interna.defineParametro(QStringLiteral("de"), externa.valor(0));
        interna.executa();
        while (interna.proximo())
            ++pares;
    }
    EXPECT_EQ(pares, 4 + 3 + 2 + 1);
    t.commit();

    const QString tudo = QStringLiteral("SELECT * FROM T WHERE ID = 1");
    EXPECT_FALSE(db::linhaUnica(conexao, tudo).contains(QStringLiteral("EXTRA")));
    // ALTER TABLE empties the cache, so SELECT * is prepared afresh and sees EXTRA.
    conexao.executa(QStringLiteral("ALTER TABLE T ADD EXTRA INTEGER"));
    EXPECT_EQ(conexao.comandos().quantidade(), 0u);
    EXPECT_TRUE(db::linhaUnica(conexao, tudo).contains(QStringLiteral("EXTRA")));

    // After reconnecting, the same text runs again and still reads N1.
    conexao.desconecta();
    conexao.conecta();
    EXPECT_EQ(db::linhaUnica(conexao, tudo).value(QStringLiteral("NOME")).toString(), QStringLiteral("N1"));
}
