/*
 * Shared entry code for commands that use the home's database. ehComando finds the command word in
 * argv. executaComandoComBanco strips --home and the command's name and hands the remaining words
 * to the command. executaNaHome creates the Qt application, opens the data module, sets the
 * certificate chain and training warnings for the home, and only then runs the command. The Qt
 * application and the TDM live only for the call to executa.
 */
#include "ComandoComBanco.h"

#include "InteracaoTerminal.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "shell/DM.h"
#include "shell/PastaAplicacao.h"
#include "treino/AvisosTreino.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace tarvo {

bool ehComando(int argc, char* argv[], const char* comando)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argumento(argv[i]);
        // --home consumes the next word, so its value is never taken for the command; the first
        // other word that does not start with '-' decides.
        if (argumento == "--home") {
            ++i;
            continue;
        }
        if (!argumento.startsWith('-'))
            return argumento == comando;
    }
    return false;
}

int executaComandoComBanco(int argc, char* argv[], const ComandoComBanco& executa, AplicacaoComando aplicacao)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    QString home;
    const qsizetype posicaoHome = argumentos.indexOf(QStringLiteral("--home"));
    if (posicaoHome >= 0 && posicaoHome + 1 < argumentos.size()) {
        home = argumentos.at(posicaoHome + 1);
        // Only the first --home is removed. A --home at the very end, with no value after it,
        // stays in the list.
        argumentos.remove(posicaoHome, 2);
    }
    // For example, "--home /x conemb --empresa 1" becomes "conemb --empresa 1" above, and then
    // "--empresa 1" here.
    argumentos.removeFirst();  // the command's name

    QTextStream saida(stdout);
    QTextStream erros(stderr);
    InteracaoTerminal terminal(saida, erros);
    return executaNaHome(
        argc, argv, home, terminal, [&](TDM& dm) { return executa(argumentos, dm, saida, erros); }, aplicacao);
}

int executaNaHome(int argc, char* argv[], const QString& home, Interacao& operador,
                  const std::function<int(TDM&)>& executa, AplicacaoComando aplicacao)
{
    // Reports and PDFs need fonts, and so a GUI application, with or without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QGuiApplication> qt;
    if (aplicacao == AplicacaoComando::Widgets)
        qt = std::make_unique<QApplication>(argc, argv);
    else
        qt = std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));

    TDM dm(resolvePastaAplicacao(home), operador);
    // Cria must succeed before VerificaVersao is tried. If either fails, the function returns 1
    // before the command runs.
    if (!dm.Cria() || !dm.VerificaVersao())
        return 1;
    // Points the security module at the same chain file that "certificados cadeia" writes for this
    // home.
    seguranca::DefineCadeiaInstalacao(seguranca::ArquivoCadeiaInstalacao(dm.pastaAplicacao()));
    treino::AplicaAvisosTreino(dm.pastaAplicacao());
    return executa(dm);
}

}  // namespace tarvo
