/*
 * Runs two workstation processes against one shared Firebird database, both sending CT-e at the
 * same moment. It checks that the numbering neither repeats a number nor uses one without a
 * document. The disabled test is the workstation. It runs only when the main test starts this same
 * binary with a filter and the flag that runs disabled tests, and it reads its home, its CT-e
 * codes and its start time from environment variables. The main test then reads every row back and
 * compares the numbers with NUMERO_INICIAL.
 */
#include "AmbienteCte.h"
#include "ApoioWebServices.h"
#include "cte/transmissao/EnvioCte.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/MotorCTe.h"
#include "support/ServidorFirebirdTeste.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// The exact message that marks a numbering collision; any other last message, or none, ends the
// retries for that CT-e.
const QString kMensagemColisao =
    QStringLiteral("Houve um erro ao gerar a numeraçao!\r\nFavor clicar em enviar novamente");

// One workstation: started by the test below with the home, its CT-e and the moment to begin;
// it presses "Enviar" on each CT-e again while the numbering collides with the other one.
TEST(EstacaoDeTrabalho, DISABLED_EnviaOsCtesDaLista)
{
    const QString home = qEnvironmentVariable("TARVO_ESTACAO_HOME");
    ASSERT_FALSE(home.isEmpty());
    InteracaoRoteirizada operador;
    JanelasGravadas janelas;
    IntegracoesGravadas integracoes;
    TDM dm(home, operador);
    ASSERT_TRUE(dm.Cria());
    preparaEmissao(dm, {}, std::make_shared<VisualizadorContado>());
    cte::EnvioCte envio(cte::RecursosCte{dm, cte::motorDoDM(dm), operador, janelas, integracoes});
    // Both processes spin until the same wall-clock moment so their sends overlap.
    const qint64 inicio = qEnvironmentVariable("TARVO_ESTACAO_INICIO").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::msleep(1);
    int colisoes = 0;
    for (const QString& cod : qEnvironmentVariable("TARVO_ESTACAO_CODS").split(QLatin1Char(','))) {
        // Up to 50 presses per CT-e, with each collision counted and the send repeated.
        for (int tentativa = 0; tentativa < 50; ++tentativa) {
            operador.mensagens.clear();
            envio.Enviar(cod.toInt());
            const bool colidiu =
                !operador.mensagens.isEmpty() && operador.mensagens.last().mensagem == kMensagemColisao;
            if (!colidiu)
                break;
            ++colisoes;
        }
        // Messages and the collision count go to stdout, which the main test echoes.
        for (const auto& m : std::as_const(operador.mensagens))
            QTextStream(stdout) << "MENSAGEM " << cod << ": " << m.mensagem << "\n";
    }
    QTextStream(stdout) << "COLISOES " << colisoes << "\n";
}

TEST(DuasEstacoes, EnviarAoMesmoTempoNuncaRepeteNemConsomeNumeroSemCte)
{
    const ServidorFirebirdTeste servidor = ServidorFirebirdTeste::le();
    AmbienteCte ambiente({}, &servidor);
    FabricaCte fabrica(ambiente.home);
    const int inicio = NumeroUnico() % 800000000 + 2;
    ambiente.numeracao(1, inicio);
    // The row with COD 999999 holds the number just before the range under test and is left out of
    // the final query.
    fabrica.cte(
        {{QStringLiteral("COD"), 999999}, {QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), inicio - 1}});
    constexpr int kPorEstacao = 8;
    QStringList codigos[2];
    for (int i = 0; i < kPorEstacao; ++i)
        for (QStringList& lista : codigos)
            lista << QString::number(fabrica.cte());

    // The start is set 4 seconds ahead, leaving both children time to launch and connect before
    // it.
    const qint64 momento = QDateTime::currentMSecsSinceEpoch() + 4000;
    QProcess estacoes[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment ambienteProcesso = QProcessEnvironment::systemEnvironment();
        ambienteProcesso.insert(QStringLiteral("TARVO_ESTACAO_HOME"), ambiente.home.pasta());
        ambienteProcesso.insert(QStringLiteral("TARVO_ESTACAO_CODS"), codigos[i].join(QLatin1Char(',')));
        ambienteProcesso.insert(QStringLiteral("TARVO_ESTACAO_INICIO"), QString::number(momento));
        estacoes[i].setProcessEnvironment(ambienteProcesso);
        estacoes[i].setProcessChannelMode(QProcess::MergedChannels);
        // Each station is this same test binary, filtered to the disabled workstation test.
        estacoes[i].start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=EstacaoDeTrabalho.DISABLED_EnviaOsCtesDaLista"),
                           QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    for (QProcess& estacao : estacoes) {
        // Each station gets up to 300 seconds; one that does not finish fails the test.
        ASSERT_TRUE(estacao.waitForFinished(300000));
        const QString saida = QString::fromUtf8(estacao.readAll());
        EXPECT_EQ(estacao.exitCode(), 0) << saida.toStdString();
        std::cout << saida.toStdString();
    }

    db::Conexao conexao(ambiente.home.parametros());
    conexao.conecta();
    const QList<QVariantMap> linhas = cte::leLinhas(
        conexao, QStringLiteral("SELECT NUMERO, ENVIO_STATUS_RECEBIDO FROM CTE WHERE COD_EMP = 1 AND COD <> 999999"));
    // All 16 rows must be authorized with 16 distinct numbers, NUMERO_INICIAL must advance by
    // exactly 16, and every number in between must be used. For example, inicio 1000 gives numbers
    // 1000 to 1015 and NUMERO_INICIAL 1016.
    ASSERT_EQ(linhas.size(), 2 * kPorEstacao);
    QSet<int> numeros;
    for (const QVariantMap& linha : linhas) {
        numeros.insert(linha.value(QStringLiteral("NUMERO")).toInt());
        EXPECT_EQ(linha.value(QStringLiteral("ENVIO_STATUS_RECEBIDO")).toString(), QStringLiteral("S"));
    }
    const int proximo =
        ambiente.home.valor(QStringLiteral("SELECT NUMERO_INICIAL FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toInt();
    EXPECT_EQ(numeros.size(), 2 * kPorEstacao) << "números repetidos";
    EXPECT_EQ(proximo, inicio + 2 * kPorEstacao) << "número consumido sem CT-e";
    for (int n = inicio; n < proximo; ++n)
        EXPECT_TRUE(numeros.contains(n)) << n;
}

}  // namespace
