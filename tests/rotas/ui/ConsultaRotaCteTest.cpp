/*
 * Opens the CT-e emission form on a database holding one CT-e and one route, and checks the route
 * look-up button. The look-up is modal, so a zero-delay timer queued before the click acts inside
 * it: it records the dialog title and presses Localizar, which returns the only route. The form
 * then puts code 4 in FLUXO_ROTA, in its edit field and, as its two ends, in the route label, and
 * saving stores the code in the CTE row.
 */
#include "cte/ui/TfrmEmissao.h"
#include "db/DataSet.h"
#include "rotas/ui/TfrmConsultasRota.h"
#include "shell/TListaMultiThread.h"
#include "shell/login/JanelaComBanco.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace tarvo;

namespace {

class ConsultaRotaCteTest : public teste::JanelaComBanco<ui::TfrmEmissao> {
protected:
    // Passed to abre and kept alive by the fixture for as long as the form.
    TListaMultiThread trabalhadores;
};

// "Consulta Rota" in the CT-e form: the route chosen in the look-up becomes the CT-e's cargo
// flow and the label shows its two ends.
TEST_F(ConsultaRotaCteTest, RotaEscolhidaPreencheFluxoRota)
{
    contexto().vCodEmpresa = 1;
    contexto().vTipoEmpresa = 3;
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO) VALUES (1, 1, 0)"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL) "
                       "VALUES (4, 1, 'SAO', 'CWB', 408)"));
    abre(trabalhadores);
    clica("alterar");
    QString titulo;
    QTimer::singleShot(0, [&titulo] {
        auto* consulta = qobject_cast<ui::TfrmConsRota*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only the lambda, so this check keeps it from clicking in a dialog
        // that is not there.
        ASSERT_NE(consulta, nullptr);
        titulo = consulta->windowTitle();
        QTest::mouseClick(consulta->findChild<QPushButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    });
    clica("btnConsultaRota");
    EXPECT_EQ(titulo, QStringLiteral("Consulta de Rotas"));
    EXPECT_EQ(janela->cadastro().cte().valor(QStringLiteral("FLUXO_ROTA")).toInt(), 4);
    EXPECT_EQ(filho<QLineEdit>("edtFluxoRota")->text(), QStringLiteral("4"));
    EXPECT_EQ(filho<QLabel>("lblRota")->text(), QStringLiteral("SAO / CWB"));
    clica("gravar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT FLUXO_ROTA FROM CTE WHERE COD = 1")).toInt(), 4);
    // The list must be empty, meaning that saving with the flow set raised no message.
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
