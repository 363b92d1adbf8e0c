/*
 * Tests ExecutorCte, which runs an action taking cte::RecursosCte on a thread other than the
 * caller's and turns what the action throws into an operator message.
 */
#include "CenarioEnvio.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/ui/ExecutorCte.h"
#include "dfe/ui/NaInterface.h"
#include "dfe/ui/TfrmStatusDocumento.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class ExecutorCteTest : public CenarioEnvio {
protected:
    // The DACTE shows through the recorded viewer, so the test can count how many times it was
    // shown.
    ExecutorCteTest() { cte::ComponentesCTe::de(*ambiente.dm).dacte().setVisualizador(ambiente.visualizador); }

    ui::ExecutorCte executor{*ambiente.dm, nullptr, ambiente.janelas, ambiente.integracoes};
};

// Enviar runs on a worker while the interface keeps handling events and the status window
// follows the engine; the gap question comes back to the interface thread.
TEST_F(ExecutorCteTest, EnvioForaDaInterfaceComJanelaDeStatus)
{
    ambiente.home.executa(QStringLiteral("DELETE FROM CTE WHERE COD = 999999"));
    const int cod = fabrica.cte();
    ambiente.operador.respostas = {true};

    QStringList status;
    int batidas = 0;
    QTimer relogio;
    // A 5 ms timer on the calling thread records each status text shown by a TfrmStatusDocumento
    // window; more than 3 ticks shows the interface kept handling events during the send.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++batidas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* janela = qobject_cast<ui::TfrmStatusDocumento*>(w); janela && !status.contains(janela->status()))
                status << janela->status();
    });
    relogio.start(5);
    QThread* threadDaAcao = nullptr;
    bool segundaRecusada = false;
    ASSERT_TRUE(executor.executa([&](const cte::RecursosCte& r) {
        threadDaAcao = QThread::currentThread();
        bool segunda = true;
        // A second executa started from the interface while the first is running is refused, and
        // its "Aguarde" message comes before any message from the send.
        naInterface([&] { segunda = executor.executa([](const cte::RecursosCte&) {}); });
        segundaRecusada = !segunda;
        cte::EnvioCte(r).Enviar(cod);
    }));
    relogio.stop();

    EXPECT_NE(threadDaAcao, QThread::currentThread());
    EXPECT_TRUE(segundaRecusada);
    EXPECT_GT(batidas, 3);
    EXPECT_TRUE(status.contains(QStringLiteral("Enviando dados do CT-e...")))
        << status.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(mensagens().first(), QStringLiteral("Aguarde o término da operação em andamento.|Emissor de CTe|INFO"));
    EXPECT_TRUE(mensagens().at(1).startsWith(QStringLiteral("Atenção! Existe um pulo de sequência no CTe!")));
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"));
    // The authorized CT-e is shown once by the viewer.
    EXPECT_EQ(ambiente.visualizador->visualizacoes, 1);
}

TEST_F(ExecutorCteTest, ErroDoFluxoAparecePorUltimo)
{
    // An EFiscException thrown by the action comes out as a single ERRO message carrying the
    // exception's text.
    executor.executa([](const cte::RecursosCte&) { throw EFiscException(QStringLiteral("falhou")); });
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("falhou|Emissor de CTe|ERRO")});
}

}  // namespace
