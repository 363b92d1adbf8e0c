#include "ComandoInit.h"
#include "InteracaoConsole.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/PastaAplicacao.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QTextStream>

using namespace tarvo;

int main(int argc, char* argv[])
{
    // Until the login window exists the program needs no screen.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));

    QCommandLineParser linha;
    linha.setApplicationDescription(QStringLiteral("Emissor de CT-e, CT-e OS e MDF-e"));
    linha.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta da aplicação."), QStringLiteral("DIR"));
    linha.addOption(home);
    linha.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("init: cria ou atualiza a pasta da aplicação e o banco."));
    linha.process(app);

    const QString pasta = resolvePastaAplicacao(linha.value(home));
    const QStringList comandos = linha.positionalArguments();
    if (comandos.value(0) == QLatin1String("init")) {
        const QString refData = qEnvironmentVariableIsEmpty("TARVO_REFDATA") ? QStringLiteral(TARVO_REFDATA_PADRAO)
                                                                             : qEnvironmentVariable("TARVO_REFDATA");
        return executaComandoInit(pasta, refData);
    }
    if (!comandos.isEmpty()) {
        QTextStream(stderr) << "Comando desconhecido: " << comandos.first() << "\n";
        return 2;
    }

    InteracaoConsole interacao;
    TDM dm(pasta, interacao);
    const int saida = InicioAplicacao(dm).executa([] { return true; });
    if (saida >= 0)
        return saida;
    QTextStream(stdout) << "Banco de dados pronto: " << dm.Conec().parametros().nomeBanco() << "\n";
    return 0;
}
