/*
 * Exercises db::DataSet against a temporary database. The fixture creates a CLI table keyed by
 * company and client, with one row for company 1 and one for company 2. It points the data set at
 * a query filtered to company 1 that adds a computed CALCULADO column, names CLI and its two key
 * columns as the table that saves go to, and records every estadoMudou signal in estados. Each
 * test calls abre itself and then drives inserting, editing, deleting, hooks, conflicts with
 * another connection or reading in blocks. Stored rows are checked through leNome, which queries
 * in a transaction of its own.
 */
#include "db/Conexao.h"
#include "db/DataSet.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "db/Consulta.h"
#include "support/BancoTemporario.h"

#include <gtest/gtest.h>

using namespace tarvo;
using Estado = db::DataSet::Estado;

namespace {

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The DEFAULT on ATIVO lets a test tell whether a re-read brings back values the data set
        // never set.
        banco.conexao().executa(QStringLiteral(
            "CREATE TABLE CLI (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, NOME_CLI VARCHAR(60), "
            "ATIVO VARCHAR(1) DEFAULT 'S', PRIMARY KEY (COD_EMP, COD_CLI))"));
        banco.conexao().executa(QStringLiteral("INSERT INTO CLI (COD_EMP, COD_CLI, NOME_CLI) VALUES (1, 1, 'ANA')"));
        // This company 2 row has the same COD_CLI as ANA, so it shows whether deletes and updates
        // use the whole key and not COD_CLI alone.
        banco.conexao().executa(
            QStringLiteral("INSERT INTO CLI (COD_EMP, COD_CLI, NOME_CLI) VALUES (2, 1, 'OUTRA EMPRESA')"));
        // CALCULADO has no column in CLI, yet the saves in the tests go through with it in the
        // row.
        dados.defineSql(
            QStringLiteral("SELECT C.*, 'x' AS CALCULADO FROM CLI C WHERE C.COD_EMP = :emp ORDER BY COD_CLI"));
        dados.defineTabelaAtualizacao(QStringLiteral("CLI"), {QStringLiteral("COD_EMP"), QStringLiteral("COD_CLI")});
        dados.defineParametro(QStringLiteral("emp"), 1);
        // The signal is connected before abre, so the list starts with the state that opening
        // sets, and the expected list in the first test counts on that.
        QObject::connect(&dados, &db::DataSet::estadoMudou, [this](Estado e) { estados.push_back(e); });
    }

    // Reads the stored name through a separate transaction and query, apart from the data set's
    // rows in memory. A missing row comes back as the <ausente> text so tests can compare it as a
    // string.
    QVariant leNome(int emp, int cod)
    {
        db::Transacao t(banco.conexao());
        t.inicia();
        db::Consulta q(t);
        q.prepara(QStringLiteral("SELECT NOME_CLI FROM CLI WHERE COD_EMP = :e AND COD_CLI = :c"));
        q.defineParametro(QStringLiteral("e"), emp);
        q.defineParametro(QStringLiteral("c"), cod);
        q.executa();
        return q.proximo() ? q.valor(0) : QVariant(QStringLiteral("<ausente>"));
    }

    teste::BancoTemporario banco;
    db::DataSet dados{banco.conexao()};
    std::vector<Estado> estados;
};

TEST_F(DataSetTest, IncluiAlteraEExcluiComGanchosEEstados)
{
    // This hook runs on each insere and fills in the key, so the new row becomes (1, 2) without
    // the test setting it.
    dados.aoNovoRegistro = [](db::DataSet& d) {
        d.defineValor(QStringLiteral("COD_EMP"), 1);
        d.defineValor(QStringLiteral("COD_CLI"), 2);
    };
    int gravados = 0;
    dados.aposGravar = [&](db::DataSet&) { ++gravados; };
    dados.abre();
    // Only the company 1 row passes the :emp filter.
    ASSERT_EQ(dados.quantidade(), 1);

    dados.insere();
    EXPECT_EQ(dados.estado(), Estado::Inserindo);
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("BRUNO"));
    dados.grava();
    EXPECT_EQ(gravados, 1);
    EXPECT_EQ(leNome(1, 2).toString(), QStringLiteral("BRUNO"));
    // The saved row stays current as the second row, at index 1 after ANA.
    EXPECT_EQ(dados.linhaAtual(), 1);

    // atualiza re-reads the query and returns to the row with the same key.
    dados.atualiza();
    EXPECT_EQ(dados.valor(QStringLiteral("COD_CLI")).toInt(), 2) << "atualizar volta ao mesmo registro";
    EXPECT_EQ(dados.valor(QStringLiteral("ATIVO")).toString(), QStringLiteral("S")) << "padrão da tabela";

    // Setting a value while navigating starts an edit by itself, so no edita call is needed.
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("BRUNO S"));
    EXPECT_EQ(dados.estado(), Estado::Editando);
    dados.cancela();
    EXPECT_EQ(dados.valor(QStringLiteral("NOME_CLI")).toString(), QStringLiteral("BRUNO"));

    dados.edita();
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("BRUNO S"));
    dados.grava();
    EXPECT_EQ(leNome(1, 2).toString(), QStringLiteral("BRUNO S"));

    // exclui only drops an inserted row that was never saved, and the state goes back to
    // Navegando.
    dados.insere();
    dados.exclui();
    EXPECT_EQ(dados.estado(), Estado::Navegando);
    EXPECT_EQ(leNome(1, 2).toString(), QStringLiteral("BRUNO S")) << "excluir um registro não gravado só o descarta";

    dados.primeiro();
    // This deletes ANA at (1, 1). The WHERE has to use both key columns, or company 2's row with
    // COD_CLI 1 would go too.
    dados.exclui();
    EXPECT_EQ(leNome(1, 1).toString(), QStringLiteral("<ausente>"));
    EXPECT_EQ(leNome(2, 1).toString(), QStringLiteral("OUTRA EMPRESA")) << "a chave inteira limita a exclusão";
    EXPECT_EQ(dados.quantidade(), 1);

    // The re-read tells its state once, on the row it returns to, without the closing on the way.
    const std::vector<Estado> esperado{Estado::Navegando, Estado::Inserindo, Estado::Navegando, Estado::Navegando,
                                       Estado::Editando,  Estado::Navegando, Estado::Editando,  Estado::Navegando,
                                       Estado::Inserindo, Estado::Navegando};
    // There are ten entries: the last exclui, of a stored row while already navigating, adds none.
    EXPECT_EQ(estados, esperado);
}

TEST_F(DataSetTest, RecusaDoAntesGravarMantemEdicao)
{
    // The hook refuses the save by throwing, and grava passes the exception on while keeping the
    // edit.
    dados.antesGravar = [](db::DataSet& d) {
        if (d.valor(QStringLiteral("NOME_CLI")).toString().isEmpty())
            throw db::ErroBanco(QStringLiteral("Informe o nome"));
    };
    dados.abre();
    dados.edita();
    dados.defineValor(QStringLiteral("NOME_CLI"), QString());
    EXPECT_THROW(dados.grava(), db::ErroBanco);
    EXPECT_EQ(dados.estado(), Estado::Editando);
    EXPECT_EQ(leNome(1, 1).toString(), QStringLiteral("ANA"));
}

TEST_F(DataSetTest, RegistroExcluidoOuTravadoPorOutraEstacao)
{
    dados.abre();
    // Removes the row through the connection after the data set has read it.
    banco.conexao().executa(QStringLiteral("DELETE FROM CLI WHERE COD_EMP = 1 AND COD_CLI = 1"));
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("X"));
    try {
        // The update finds no matching row, and grava reports the row as changed or removed by
        // another user.
        dados.grava();
        FAIL();
    } catch (const db::ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("alterado ou excluído por outro usuário")));
    }
    dados.cancela();

    banco.conexao().executa(QStringLiteral("INSERT INTO CLI (COD_EMP, COD_CLI, NOME_CLI) VALUES (1, 1, 'ANA')"));
    dados.atualiza();
    // A second connection with the same parameters plays another workstation.
    db::Conexao outra(banco.parametros());
    outra.conecta();
    db::Transacao trava(outra);
    trava.inicia();
    db::Consulta q(trava);
    // This uncommitted update holds (1, 1) locked, because trava stays open until the end of the
    // test.
    q.prepara(QStringLiteral("UPDATE CLI SET NOME_CLI = 'Z' WHERE COD_EMP = 1 AND COD_CLI = 1"));
    q.executa();
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("Y"));
    try {
        dados.grava();
        FAIL();
    } catch (const db::ErroBanco& e) {
        // bloqueio() tells the lock apart from the deleted-row case above.
        EXPECT_TRUE(e.bloqueio());
    }
    EXPECT_EQ(dados.estado(), Estado::Editando) << "a edição não se perde";
}

}  // namespace

namespace {

// Read by blocks: the rows come as they are asked for, the search for a row reads on until it
// finds it, and a change in between is stored while the reading goes on.
TEST_F(DataSetTest, LinhasLidasPorDemanda)
{
    // Company 1 now has five rows, COD_CLI 1 to 5.
    for (int cod = 2; cod <= 5; ++cod)
        banco.conexao().executa(
            QStringLiteral("INSERT INTO CLI (COD_EMP, COD_CLI, NOME_CLI) VALUES (1, %1, 'C%1')").arg(cod));
    // Blocks are two rows long, so abre reads only COD_CLI 1 and 2.
    dados.defineBuscaPorDemanda(2);
    std::vector<std::pair<int, int>> acrescentadas;
    QObject::connect(&dados, &db::DataSet::linhasAcrescentadas,
                     [&](int primeira, int ultima) { acrescentadas.emplace_back(primeira, ultima); });
    dados.abre();
    EXPECT_EQ(dados.quantidade(), 2);
    EXPECT_TRUE(dados.temMaisLinhas());

    // Editing and saving while rows are still unread must not end the reading.
    dados.edita();
    dados.defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("ANA MARIA"));
    dados.grava();
    EXPECT_EQ(leNome(1, 1), QStringLiteral("ANA MARIA"));

    // localiza reads further blocks until COD_CLI 5 turns up: indexes 2 and 3 come in one block,
    // then index 4 alone as the last, short block.
    ASSERT_TRUE(dados.localiza(QStringLiteral("COD_CLI"), 5));
    EXPECT_EQ(dados.quantidade(), 5);
    // Each pair holds the first and last row index, both inclusive and counted from zero.
    EXPECT_EQ(acrescentadas, (std::vector<std::pair<int, int>>{{2, 3}, {4, 4}}));
    EXPECT_FALSE(dados.temMaisLinhas());

    // After reopening, ultimo reads to the end before moving to COD_CLI 5.
    dados.abre();
    dados.ultimo();
    EXPECT_EQ(dados.valor(QStringLiteral("COD_CLI")).toInt(), 5);
    dados.abre();
    // Closing with rows still unread clears temMaisLinhas.
    dados.fecha();
    EXPECT_FALSE(dados.temMaisLinhas());
}

// Going back to a row by its key reads at most one block past the rows already read: a row
// saved outside a long list must not make the whole list be read.
TEST_F(DataSetTest, AtualizaNaChaveLeNoMaximoUmBlocoAMais)
{
    // Company 1 now has nine rows.
    for (int cod = 2; cod <= 9; ++cod)
        banco.conexao().executa(
            QStringLiteral("INSERT INTO CLI (COD_EMP, COD_CLI, NOME_CLI) VALUES (1, %1, 'C%1')").arg(cod));
    dados.defineBuscaPorDemanda(2);
    dados.abre();

    // COD_CLI 4 is at index 3. One block past the two rows already read (indexes 2 and 3) reaches
    // it, which makes four rows.
    dados.atualiza({{QStringLiteral("COD_EMP"), 1}, {QStringLiteral("COD_CLI"), 4}});
    EXPECT_EQ(dados.valor(QStringLiteral("COD_CLI")).toInt(), 4);
    EXPECT_EQ(dados.quantidade(), 4);

    // One more block reads only COD_CLI 5 and 6. Key 9 is not among them, so the current row falls
    // back to the first row, COD_CLI 1, and rows remain unread.
    dados.atualiza({{QStringLiteral("COD_EMP"), 1}, {QStringLiteral("COD_CLI"), 9}});
    EXPECT_EQ(dados.valor(QStringLiteral("COD_CLI")).toInt(), 1);
    EXPECT_TRUE(dados.temMaisLinhas());
}

}  // namespace
