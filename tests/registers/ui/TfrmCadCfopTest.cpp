/*
 * Saves a new CFOP through its register window and checks the fixed values the window stores in
 * columns it does not show, then filters the list by that code. Row 9999 is deleted first, so the
 * save works on a database that already holds it.
 */
#include "db/DataSet.h"
#include "registers/ui/TfrmCadCfop.h"
#include "shell/login/JanelaComBanco.h"

using namespace tarvo;

namespace {

class TfrmCadCfopTest : public teste::JanelaComBanco<ui::TfrmCadCfop> {};

TEST_F(TfrmCadCfopTest, NovoCfopComValoresFixosEFiltroPorCodigo)
{
    home.executa(QStringLiteral("DELETE FROM CFOP WHERE COD_CFO = 9999"));
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de CFOP"));
    clica("novo");
    digita("edtCfop", QStringLiteral("9999"));
    digita("edtDescricao", QStringLiteral("operacao de teste"));
    clica("gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // Joined in column order: the name upper-cased, then S, N, S, S, N, N and S as the fixed
    // values.
    EXPECT_EQ(home.valor(QStringLiteral(
                  "SELECT NOME_CFO || INF_COMPL_NF || DESTACA_ICMS || SAIR_REL_RESUMO_ALIQ || TIPO "
                  "|| REGISTRADO_ECF || CALCULA_PIS_COFINS || USA_CSOSN FROM CFOP WHERE COD_CFO = 9999")),
              QStringLiteral("OPERACAO DE TESTESNSSNNS"));

    digita("edtFiltro", QStringLiteral("9999"));
    clica("btnFiltro");
    // Filtering by 9999 leaves exactly the saved row.
    EXPECT_EQ(janela->cadastro().cfops().quantidade(), 1);
}

}  // namespace
