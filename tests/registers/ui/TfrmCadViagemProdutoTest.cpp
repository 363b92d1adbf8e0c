/*
 * Tests the window that registers trip products, each tied to a unit of measure. The fixture seeds
 * two units. botoes turns the enabled state of the six toolbar buttons into a string of 1s and 0s,
 * so each step of the insert, save, cancel, load, edit and delete cycle is checked against one
 * pattern. A second test drives the simple unit search and feeds its choice back into the window.
 */
#include "db/DataSet.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmCadUnidade.h"
#include "registers/ui/TfrmCadViagemProduto.h"
#include "registers/ui/TfrmConsSimples.h"
#include "shell/login/JanelaComBanco.h"

using namespace tarvo;

namespace {

class TfrmCadViagemProdutoTest : public teste::JanelaComBanco<ui::TfrmCadViagemProduto> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        // Runs after the base class's SetUp; unit 1 lets a typed code resolve to KG, and unit 2
        // gives the prefix search a row it must not match.
        home.executa(QStringLiteral("INSERT INTO UNIDADE_MEDIDA VALUES (1, 'KG')"));
        home.executa(QStringLiteral("INSERT INTO UNIDADE_MEDIDA VALUES (2, 'SKU')"));
    }

    // The enabled buttons, in the toolbar's order.
    QString botoes() const
    {
        QString texto;
        for (const char* nome : {"btnNovo", "btnSalvar", "btnCancelar", "btnAlterar", "btnExcluir", "btnConsultar"})
            texto += filho<QAbstractButton>(nome)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return texto;
    }
};

TEST_F(TfrmCadViagemProdutoTest, UnidadeDigitadaEProdutoGravado)
{
    abre();
    // Right after opening, only Salvar and Cancelar are enabled, so the window starts ready for a
    // new product.
    EXPECT_EQ(botoes(), QStringLiteral("011000"));
    digita("edtProduto", QStringLiteral("soja"));
    // Code 0 clears the field with no message, while an unknown code such as 99 shows a message
    // and clears it as well.
    digita("edtUnidade", QStringLiteral("0"));
    EXPECT_TRUE(filho<QLineEdit>("edtUnidade")->text().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
    digita("edtUnidade", QStringLiteral("99"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Unidade de medida não cadastrado")});
    EXPECT_TRUE(filho<QLineEdit>("edtUnidade")->text().isEmpty());
    digita("edtUnidade", QStringLiteral("1"));
    EXPECT_EQ(filho<QLineEdit>("edtNomeUnidade")->text(), QStringLiteral("KG"));
    clica("btnSalvar");
    // After saving, Novo, Alterar, Excluir and Consultar are on; the row holds code 1, the name in
    // upper case and unit 1.
    EXPECT_EQ(botoes(), QStringLiteral("100111"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_PRO || NOME_PRO || UNIDADE_MED FROM VIAGEM_PRODUTO")),
              QStringLiteral("1SOJA1"));

    clica("btnNovo");
    clica("btnCancelar");
    EXPECT_EQ(botoes(), QStringLiteral("100001"));
    // Loading product 1 by code restores the saved-state buttons and the unit's description.
    janela->InsereProduto(1);
    EXPECT_EQ(botoes(), QStringLiteral("100111"));
    EXPECT_EQ(filho<QLineEdit>("edtNomeUnidade")->text(), QStringLiteral("KG"));
    clica("btnAlterar");
    EXPECT_EQ(botoes(), QStringLiteral("011010"));
    digita("edtProduto", QStringLiteral("soja em grao"));
    clica("btnSalvar");
    // The queued true answers the confirmation Excluir asks for.
    operador.respostas = {true};
    clica("btnExcluir");
    EXPECT_EQ(botoes(), QStringLiteral("100001"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM VIAGEM_PRODUTO")).toInt(), 0);
    EXPECT_EQ(operador.mensagens.last().titulo, QStringLiteral("Veltrano"));
}

// The unit search matches the beginning of the description.
TEST_F(TfrmCadViagemProdutoTest, ConsultaDeUnidadesPeloInicio)
{
    abre();
    auto* consulta = new ui::TfrmConsSimples(*dm, ui::consultas::unidades(), janela);
    consulta->show();
    QTest::keyClicks(consulta->findChild<QLineEdit*>(QStringLiteral("edtPesquisa")), QStringLiteral("k"));
    // Only KG starts with k; SKU contains a k but not at the start, so a single row shows the
    // search matches by prefix.
    consulta->Pesquisar();
    ASSERT_EQ(consulta->dados().quantidade(), 1);
    EXPECT_EQ(consulta->dados().valor(QStringLiteral("DESCRICAO")), QStringLiteral("KG"));
    consulta->Tag = 1;
    // The lambda runs in janela's context, so the connection ends with the window.
    QObject::connect(consulta, &ui::TfrmConsSimples::escolhido, janela.data(),
                     [this](int, const QVariantMap& linha) { janela->InsereUnidade(linha.value("CODIGO").toInt()); });
    consulta->Localizar();
    EXPECT_EQ(filho<QLineEdit>("edtUnidade")->text(), QStringLiteral("1"));
}

}  // namespace
