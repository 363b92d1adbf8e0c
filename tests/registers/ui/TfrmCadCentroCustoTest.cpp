/*
 * Drives the cost-centre register window. Opening it seeds whichever default accounts are missing.
 * A new account typed with its digits is saved and read back dotted with its choices. The simple
 * look-up from consultas::centrosCusto lists only six-digit accounts. Database state is checked
 * through SQL that joins several columns into one string, so a single comparison covers a whole
 * row.
 */
#include "db/DataSet.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmCadCentroCusto.h"
#include "registers/ui/TfrmConsSimples.h"
#include "shell/login/JanelaComBanco.h"

#include <QGroupBox>

using namespace tarvo;

namespace {

class TfrmCadCentroCustoTest : public teste::JanelaComBanco<ui::TfrmCadCentroCusto> {
protected:
    QString contas() const
    {
        return home
            .valor(QStringLiteral("SELECT LIST(CODIGO || ':' || CONTA, ' ') FROM "
                                  "(SELECT CODIGO, CONTA FROM CENTRO_CUSTO ORDER BY CODIGO)"))
            .toString();
    }
};

// Only missing accounts are added, with codes after the highest; what the operator changed stays.
TEST_F(TfrmCadCentroCustoTest, SemeiaSoAsContasQueFaltam)
{
    // With the table empty, opening the window seeds all 26 defaults with codes 1 to 26, and
    // COUNT, MIN and MAX joined read "26126".
    home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO"));
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Centro de Custo"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) || MIN(CODIGO) || MAX(CODIGO) FROM CENTRO_CUSTO")),
              QStringLiteral("26126"));
    // Each account's fields are joined in column order, so "202001O1RA" is account 202001 followed
    // by O, 1, R and A for OPERACIONAL, DEBCRED, RECEITA_DESPESA and TIPO.
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT LIST(CONTA || OPERACIONAL || DEBCRED || RECEITA_DESPESA || TIPO, ' ') "
                                  "FROM (SELECT * FROM CENTRO_CUSTO WHERE CONTA IN ('3', '302', '302003', '202001') "
                                  "ORDER BY CONTA)"))
            .toString()
            .toStdString(),
        QStringLiteral("202001O1RA 300DA 302O1DA 30200300DA").toStdString());
    janela->close();

    // Reopening over a fully seeded table adds nothing.
    abre();
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO")).toInt(), 26);
    janela->close();

    // One default removed and another renamed: the removed one returns with code 27, after the
    // highest code 26, and the new description stays.
    home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO WHERE CONTA = '301001'"));
    home.executa(QStringLiteral("UPDATE CENTRO_CUSTO SET DESCRICAO = 'PNEUS NOVOS' WHERE CONTA = '301007'"));
    abre();
    EXPECT_EQ(home.valor(QStringLiteral("SELECT CODIGO FROM CENTRO_CUSTO WHERE CONTA = '301001'")).toInt(), 27);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT DESCRICAO FROM CENTRO_CUSTO WHERE CONTA = '301007'")),
              QStringLiteral("PNEUS NOVOS"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO")).toInt(), 26);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
}

TEST_F(TfrmCadCentroCustoTest, ContaGravadaSemPontosEEscolhasDeVolta)
{
    abre();
    // Removed after the window has seeded, so the account can be saved by hand without the window
    // putting it back first.
    home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO WHERE CONTA = '301005'"));
    EXPECT_TRUE(filho<QWidget>("btnSalvar")->isEnabled()) << "abre com uma conta nova";
    // Typed key by key through the box, yet CONTA is stored as the plain 301005 checked below.
    QTest::keyClicks(filho<QLineEdit>("edtConta"), QStringLiteral("301005"));
    clica("btnSalvar");
    // Saving without a name is refused with this single message and nothing is stored.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Digite o Nome da Conta")});

    digita("edtDescricao", QStringLiteral("retifica"));
    escolhe("cbTipo", 1);
    escolhe("cbReceitaDespesa", 1);
    escolhe("cbDebitoCredito", 1);
    escolhe("cbIdentificacao", 1);
    escolhe("cbCombustivel", 0);
    clica("btnSalvar");
    // The joined row reads code 27, the name upper-cased to RETIFICA, then S, D, 1, E and S for
    // TIPO, RECEITA_DESPESA, DEBCRED, OPERACIONAL and COMBUSTIVEL from the choices made above.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT CODIGO || DESCRICAO || TIPO || RECEITA_DESPESA || DEBCRED || "
                                        "OPERACIONAL || COMBUSTIVEL FROM CENTRO_CUSTO WHERE CONTA = '301005'")),
              QStringLiteral("27RETIFICASD1ES"));
    EXPECT_FALSE(filho<QWidget>("btnSalvar")->isEnabled());

    clica("btnCancelar");
    // Loading by the plain digits shows the account dotted as 3.01.005 and maps each stored letter
    // back to its combo text.
    janela->InsereCentroCusto(QStringLiteral("301005"));
    EXPECT_EQ(filho<QLineEdit>("edtConta")->text(), QStringLiteral("3.01.005"));
    EXPECT_EQ(filho<QLineEdit>("edtDescricao")->text(), QStringLiteral("RETIFICA"));
    QStringList escolhas;
    for (const char* nome : {"cbTipo", "cbReceitaDespesa", "cbDebitoCredito", "cbIdentificacao", "cbCombustivel"})
        escolhas << filho<QComboBox>(nome)->currentText();
    EXPECT_EQ(escolhas, (QStringList{QStringLiteral("SINTÉTICA"), QStringLiteral("DESPESA"), QStringLiteral("CRÉDITO"),
                                     QStringLiteral("EXTRA OPERACIONAL"), QStringLiteral("SIM")}));
    // The loaded row is in browse state, so the fields stay disabled.
    EXPECT_FALSE(filho<QLineEdit>("edtDescricao")->isEnabled()) << "só leitura até Alterar";
}

TEST_F(TfrmCadCentroCustoTest, ConsultaSoContasDeSeisDigitos)
{
    abre();
    // Parented to the register window, so Qt deletes it together with the window.
    auto* consulta = new ui::TfrmConsSimples(*dm, ui::consultas::centrosCusto(), janela);
    consulta->show();
    EXPECT_EQ(consulta->findChild<QGroupBox*>(QStringLiteral("gbPesquisa"))->title(), QStringLiteral("Nome da Conta"));
    // Sets the mode, types the text afresh, runs Pesquisar and returns the CONTA of each row
    // found.
    const auto pesquisa = [&](int modo, const QString& texto) {
        auto* combo = consulta->findChild<QComboBox*>(QStringLiteral("cbConsultarPor"));
        combo->setCurrentIndex(modo);
        auto* caixa = consulta->findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
        caixa->clear();
        QTest::keyClicks(caixa, texto);
        consulta->Pesquisar();
        QStringList achadas;
        for (int i = 0; i < consulta->dados().quantidade(); ++i)
            achadas << consulta->dados().valorNaLinha(i, QStringLiteral("CONTA")).toString();
        return achadas;
    };
    EXPECT_EQ(pesquisa(2, QStringLiteral("pneu")), QStringList{QStringLiteral("301007")});
    EXPECT_EQ(pesquisa(1, QStringLiteral("401003")), QStringList{QStringLiteral("401003")});
    // Blank text lists every account the look-up allows: 19 six-digit ones and none of the shorter
    // group accounts.
    const QStringList todas = pesquisa(1, {});
    EXPECT_EQ(todas.size(), 19);
    for (const QString curta : {"2", "201", "3", "301", "302", "4", "401"})
        EXPECT_FALSE(todas.contains(curta)) << curta.toStdString();
    EXPECT_EQ(pesquisa(0, QStringLiteral("7")).size(), 1);

    QVariantMap escolhida;
    // Tag 2 is passed back as alvo together with the chosen row's values.
    consulta->Tag = 2;
    QObject::connect(consulta, &ui::TfrmConsSimples::escolhido, [&](int alvo, const QVariantMap& linha) {
        EXPECT_EQ(alvo, 2);
        escolhida = linha;
    });
    pesquisa(2, QStringLiteral("pedagio"));
    // Localizar confirms the row found by "pedagio", whose stored DESCRICAO is upper case.
    consulta->Localizar();
    EXPECT_EQ(escolhida.value(QStringLiteral("DESCRICAO")), QStringLiteral("PEDAGIO"));
}

}  // namespace
