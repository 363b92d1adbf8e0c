/*
 * Runs the "treino" subcommand. It takes an optional "--home DIR" given before "treino", prepares
 * that training home, falling back to treino::PastaTreinoPadrao, and prints each step. Unless
 * --preparar-somente was given, it starts the training simulator and reruns this same executable
 * on the training home with the remaining arguments. The simulator object lives on this function's
 * stack for the child's whole run. Exit codes come from the retorno constants.
 */
#include "ComandoTreino.h"

#include "shell/CodigosSaida.h"
#include "ComandoInit.h"
#include "db/ErroBanco.h"
#include "treino/HomeTreino.h"
#include "treino/PreparacaoTreino.h"
#include "treino/ProcessoFilho.h"
#include "treino/SimuladorTreino.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <stdexcept>

namespace tarvo {

namespace {

// The program on the training home: its own data folder holds the demo certificate's store.
int executaPrograma(const treino::PastasTreino& pastas, const QStringList& comando)
{
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME is pointed at the training user folder, so the child's data folder, and with
    // it the certificate store, is the training one and not the user's own.
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pastas.usuario);
    programa.setProcessEnvironment(ambiente);
    // Forwarded channels hand the terminal to the child for both output and input, so its prompts
    // and messages reach the operator directly.
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.setInputChannelMode(QProcess::ForwardedInputChannel);
    programa.setProgram(QCoreApplication::applicationFilePath());
    programa.setArguments(QStringList{QStringLiteral("--home"), pastas.home} + comando);
    treino::TerminaComOPai(programa);
    programa.start();
    if (!programa.waitForStarted()) {
        QTextStream(stderr) << "O programa não iniciou: " << programa.errorString() << "\n";
        return retorno::kNaoIniciado;
    }
    programa.waitForFinished(-1);
    // A crash or a kill reports kNaoIniciado rather than whatever exit code the crashed process
    // left.
    return programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : retorno::kNaoIniciado;
}

}  // namespace

int executaComandoTreino(int argc, char* argv[])
{
    QCoreApplication nucleo(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QStringList argumentos = QCoreApplication::arguments().mid(1);
    QString home;
    const qsizetype posicaoHome = argumentos.indexOf(QStringLiteral("--home"));
    // "--home" counts only when it comes before "treino". Placed after "treino", it belongs to the
    // command passed to the child.
    if (posicaoHome >= 0 && posicaoHome < argumentos.indexOf(QStringLiteral("treino"))) {
        if (posicaoHome + 1 >= argumentos.size()) {
            QTextStream(stderr) << "Uso: tarvo [--home DIR] treino [--preparar-somente | COMANDO ...]\n";
            return retorno::kLinhaDeComando;
        }
        home = argumentos.at(posicaoHome + 1);
        // Both the option and its value are removed, so the search for "treino" below finds the
        // subcommand in the shortened list.
        argumentos.remove(posicaoHome, 2);
    }
    // Everything after "treino" becomes the child's command line. An empty list starts the
    // windows.
    const QStringList comando = argumentos.mid(argumentos.indexOf(QStringLiteral("treino")) + 1);
    const bool somentePreparar = comando.value(0) == QLatin1String("--preparar-somente");
    // --preparar-somente must stand alone, since no program runs after it.
    if (somentePreparar && comando.size() > 1) {
        QTextStream(stderr) << "Uso: tarvo [--home DIR] treino [--preparar-somente | COMANDO ...]\n";
        return retorno::kLinhaDeComando;
    }

    const treino::PastasTreino pastas(home.isEmpty() ? treino::PastaTreinoPadrao() : home);
    // TARVO_REFDATA, when set and not empty, overrides the reference-data folder built into the
    // program.
    const QString refData = qEnvironmentVariableIsEmpty("TARVO_REFDATA") ? QStringLiteral(TARVO_REFDATA_PADRAO)
                                                                         : qEnvironmentVariable("TARVO_REFDATA");
    QTextStream saida(stdout);
    try {
        // Each preparation step is printed and flushed at once, so long steps show progress as
        // they happen.
        treino::PreparacaoTreino(pastas.home, refData).executa(pedeAdministrador, [&saida](const QString& passo) {
            saida << passo << "\n" << Qt::flush;
        });
        saida << "Pasta de treinamento pronta: " << pastas.home << "\n" << Qt::flush;
        if (somentePreparar)
            return retorno::kSucesso;
        treino::SimuladorTreino simulador(pastas.home, refData);
        simulador.inicia();
        saida << "Simulador da SEFAZ do treinamento em " << simulador.url() << "\n" << Qt::flush;
        return executaPrograma(pastas, comando);
    } catch (const db::ErroBanco& e) {
        QTextStream(stderr) << "Erro: " << e.mensagem() << "\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Erro: " << QString::fromUtf8(e.what()) << "\n";
    }
    return retorno::kNaoIniciado;
}

}  // namespace tarvo
