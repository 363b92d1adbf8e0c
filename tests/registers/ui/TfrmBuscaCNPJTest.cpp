#include "registers/ServidorReceitaTeste.h"
#include "registers/ui/TfrmBuscaCNPJ.h"
#include "shell/TListaMultiThread.h"
#include "shell/login/JanelaComBanco.h"

#include <QLabel>
#include <QPushButton>

using namespace tarvo;

namespace {

class TfrmBuscaCNPJTest : public teste::JanelaComBanco<ui::TfrmBuscaCNPJ> {
protected:
    TListaMultiThread trabalhadores;
};

// Without the service the window says so and keeps "Confirmar" off: nothing is queried.
TEST_F(TfrmBuscaCNPJTest, CaptchaQueNaoVem)
{
    QString url;
    {
        teste::ServidorReceitaTeste servidor;
        url = servidor.url();
    }
    dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConsultaCNPJ"), url, QStringLiteral("URLBase"));
    abre(trabalhadores);
    auto* status = filho<QLabel>("lblStatus");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status->text() == QStringLiteral("Erro ao Carregar Captcha..."); }, 10000));
    EXPECT_FALSE(filho<QPushButton>("btnConfirmar")->isEnabled());
    // The captcha's worker leaves the list just after it reports.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trabalhadores.Quantidade() == 0; }, 5000));
    clica("btnConfirmar");
    EXPECT_EQ(trabalhadores.Quantidade(), 0) << "sem captcha, Confirmar não consulta";
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Busca CNPJ"));
}

}  // namespace
