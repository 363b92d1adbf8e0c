/*
 * Tests VinculoCampos, which ties Qt editor widgets to the columns of a db::DataSet. The fixture
 * creates table FICHA with one row in a temporary embedded database. It binds six widgets of
 * different kinds to its columns and collects every falhou message. The tests check three things:
 * opening, inserting, cancelling and closing the data set refresh or clear the widgets; typing and
 * programmatic changes flow into the data set and, after grava, into the table; and typing with no
 * current row is reverted.
 */
#include "shell/ui/VinculoCampos.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "support/BancoTemporario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;
using ui::VinculoCampos;

namespace {

class VinculoCamposTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CHAR(1) ATIVO backs the check box, written as 'N' when unchecked. The text BLOB feeds
        // the QPlainTextEdit.
        banco.conexao().executa(QStringLiteral(
            "CREATE TABLE FICHA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), VALOR DOUBLE PRECISION, "
            "ATIVO CHAR(1), TIPO INTEGER, DATA DATE, OBS BLOB SUB_TYPE TEXT)"));
        banco.conexao().executa(
            QStringLiteral("INSERT INTO FICHA VALUES (1, 'ANA', 1234.5, 'S', 2, '2026-03-01', 'linha 1')"));
        dados.defineSql(QStringLiteral("SELECT * FROM FICHA ORDER BY ID"));
        // Naming the update table and its key column lets grava write edits back to FICHA by ID.
        dados.defineTabelaAtualizacao(QStringLiteral("FICHA"), {QStringLiteral("ID")});
        // Each combo item carries the TIPO value as item data, so a stored 2 selects "Dois".
        tipo.addItem(QStringLiteral("Um"), 1);
        tipo.addItem(QStringLiteral("Dois"), 2);
        vinculo.liga(&nome, QStringLiteral("NOME"));
        // The decimal format shows 1234.5 as "1.234,50" and reads typed "7,25" back as 7.25, as
        // the tests below check.
        vinculo.liga(&valor, QStringLiteral("VALOR"), VinculoCampos::Formato::Decimal);
        vinculo.liga(&ativo, QStringLiteral("ATIVO"));
        vinculo.liga(&tipo, QStringLiteral("TIPO"));
        vinculo.liga(&data, QStringLiteral("DATA"));
        vinculo.liga(&obs, QStringLiteral("OBS"));
        // Failures are collected so a test can assert that none were reported.
        QObject::connect(&vinculo, &VinculoCampos::falhou, [this](const QString& m) { falhas << m; });
    }

    // Reads a column of row 1 through its own transaction and query, so the value comes from the
    // table rather than from the data set's buffer.
    QVariant gravado(const char* coluna)
    {
        db::Transacao t(banco.conexao());
        t.inicia();
        db::Consulta q(t);
        q.prepara(QStringLiteral("SELECT %1 FROM FICHA WHERE ID = 1").arg(QLatin1String(coluna)));
        q.executa();
        q.proximo();
        return q.valor(0);
    }

    teste::BancoTemporario banco;
    db::DataSet dados{banco.conexao()};
    VinculoCampos vinculo{dados};
    QLineEdit nome;
    QLineEdit valor;
    QCheckBox ativo;
    QComboBox tipo;
    QDateEdit data;
    QPlainTextEdit obs;
    QStringList falhas;
};

TEST_F(VinculoCamposTest, MostraORegistroAtualELimpaAoFechar)
{
    dados.abre();
    EXPECT_EQ(nome.text(), QStringLiteral("ANA"));
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(tipo.currentText(), QStringLiteral("Dois"));
    EXPECT_EQ(data.date(), QDate(2026, 3, 1));
    EXPECT_EQ(obs.toPlainText(), QStringLiteral("linha 1"));

    // After insere the widgets show the empty new row: box unchecked, no combo selection, and the
    // date editor at its minimum, which stands for an empty date.
    dados.insere();
    EXPECT_TRUE(nome.text().isEmpty());
    EXPECT_FALSE(ativo.isChecked());
    EXPECT_EQ(tipo.currentIndex(), -1);
    EXPECT_EQ(data.date(), data.minimumDate());
    dados.cancela();
    EXPECT_EQ(nome.text(), QStringLiteral("ANA"));

    // With the data set closed there is no row to show, so the bound widgets are emptied.
    dados.fecha();
    EXPECT_TRUE(nome.text().isEmpty());
    EXPECT_TRUE(obs.toPlainText().isEmpty());
}

TEST_F(VinculoCamposTest, OQueSeDigitaVaiParaOCampoEParaOBanco)
{
    dados.abre();
    nome.selectAll();
    // The first keystroke into a bound field puts the data set in editing state.
    QTest::keyClicks(&nome, QStringLiteral("BIA"));
    EXPECT_EQ(dados.estado(), db::DataSet::Estado::Editando);
    valor.selectAll();
    QTest::keyClicks(&valor, QStringLiteral("7,25"));
    ativo.click();
    tipo.setCurrentIndex(0);
    // setCurrentIndex emits no activated signal, so the test emits it as a user's choice would.
    emit tipo.activated(0);
    data.setDate(QDate(2026, 12, 13));
    obs.setPlainText(QStringLiteral("outra"));
    // A change made through the data set is pushed back into the bound line edit.
    dados.defineValor(QStringLiteral("NOME"), QStringLiteral("BIANCA"));
    EXPECT_EQ(nome.text(), QStringLiteral("BIANCA")) << "mudança feita pelo programa aparece na caixa";
    dados.grava();

    EXPECT_EQ(gravado("NOME").toString(), QStringLiteral("BIANCA"));
    EXPECT_DOUBLE_EQ(gravado("VALOR").toDouble(), 7.25);
    EXPECT_EQ(gravado("ATIVO").toString(), QStringLiteral("N"));
    EXPECT_EQ(gravado("TIPO").toInt(), 1);
    EXPECT_EQ(gravado("DATA").toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(gravado("OBS").toString(), QStringLiteral("outra"));

    nome.clear();
    // Typing and then erasing leaves an empty text that reaches the data set as an edit, so the
    // empty string is stored as NULL.
    QTest::keyClick(&nome, Qt::Key_A);
    QTest::keyClick(&nome, Qt::Key_Backspace);
    // Setting the editor's minimum date is how DATA is written as NULL.
    data.setDate(data.minimumDate());
    dados.grava();
    EXPECT_TRUE(gravado("NOME").isNull()) << "texto vazio é NULL";
    EXPECT_TRUE(gravado("DATA").isNull());
    EXPECT_TRUE(falhas.isEmpty());
}

// Typing where there is no row to change is undone without touching the data set.
TEST_F(VinculoCamposTest, SemRegistroADigitacaoEDesfeita)
{
    // Before abre there is no row, so the typed text is reverted.
    QTest::keyClicks(&nome, QStringLiteral("X"));
    EXPECT_TRUE(nome.text().isEmpty());
    // Deleting the only row before abre leaves an open data set with no current row; typing must
    // still be reverted without entering Editando.
    banco.conexao().executa(QStringLiteral("DELETE FROM FICHA"));
    dados.abre();
    QTest::keyClicks(&nome, QStringLiteral("X"));
    EXPECT_TRUE(nome.text().isEmpty());
    EXPECT_EQ(dados.estado(), db::DataSet::Estado::Navegando);
}

}  // namespace
