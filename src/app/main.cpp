/*
 * The program's entry point picks a mode from its first arguments. Each named subcommand builds
 * its own application object and returns its exit code before anything here is created. Otherwise
 * a short-lived QCoreApplication parses --home and "init" without needing a screen. After that a
 * QApplication opens the login and the main window on the resolved home folder. The
 * TListaMultiThread of background workers is created in main and handed to the main window.
 */
#include "ComandoCertificados.h"
#include "ComandoComBanco.h"
#include "ComandoConemb.h"
#include "ComandoCte.h"
#include "ComandoInit.h"
#include "ComandoRelatorio.h"
#include "ComandoSped.h"
#include "ComandoTreino.h"
#include "app/modulos/ListaModulos.h"
#include "email/ui/EnvioEmailJanelas.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/PastaAplicacao.h"
#include "shell/TListaMultiThread.h"
#include "shell/empresa/ui/TfrmSelecionaEmpresa.h"
#include "shell/principal/EncerramentoPorSinal.h"
#include "shell/principal/menu/TfrmMenu.h"
#include "shell/ui/InteracaoJanela.h"
#include "shell/ui/TfrmLogin.h"
#include "shell/ui/TraducoesQt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QScreen>
#include <QTextStream>

using namespace tarvo;

namespace {

// On X11 or Wayland, Qt aborts the process when the screen cannot be reached.
bool haTela()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Any one of the three variables is taken as a reachable screen. Without them the program
    // refuses with a message instead of letting Qt abort.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Login (with the company selection inside it), then the main window, whose message loop is
// the program's.
int executaJanelas(const QString& pasta, TListaMultiThread& trabalhadores)
{
    ui::InteracaoJanela interacao;
    TDM dm(pasta, interacao);
    ui::ligaEventosEmail(dm);
    QPointer<QWidget> avisoCarregamento;
    // A result of 0 or more from InicioAplicacao is the exit code to return at once. A negative
    // result means start-up went through and the main window follows.
    const int saida = InicioAplicacao(dm).executa([&dm, &avisoCarregamento] {
        // The database is attached by now, and with it the Firebird client's signal handlers.
        EncerraPorSinal();
        ui::TfrmLogin login(dm);
        login.selecionaEmpresa = [&dm, &login] { return ui::SelecionaEmpresa(dm, &login); };
        login.exec();
        // The loading notice is held by a QPointer, so it reads as null if the login's widget has
        // been deleted by the time the menu takes it.
        avisoCarregamento = login.avisoCarregamento();
        // true carries on to the main window; false, when the login asks to close everything, ends
        // the start-up.
        return !login.fechaTudo();
    });
    if (saida >= 0)
        return saida;

    // The menu is created without a parent and stays alive through the message loop below.
    auto* menu = new ui::TfrmMenu(dm, trabalhadores);
    ui::registraModulos(*menu);
    menu->defineAvisoCarregamento(avisoCarregamento);
    // Without a window manager maximising does nothing: the screen's size is set beforehand.
    menu->setGeometry(menu->screen()->availableGeometry());
    menu->showMaximized();
    const int retorno = QApplication::exec();
    // Nothing of the workers outlives the data module.
    trabalhadores.TerminarTodos();
    return retorno;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (ehComando(argc, argv, "certificados"))
        return executaComandoCertificados(argc, argv);
    if (ehComando(argc, argv, "cte"))
        return executaComandoCte(argc, argv);
    if (ehComando(argc, argv, "conemb"))
        return executaComandoComBanco(argc, argv, ExecutaComandoConemb);
    if (ehComando(argc, argv, "sped"))
        return executaComandoComBanco(argc, argv, ExecutaComandoSped);
    if (ehComando(argc, argv, "treino"))
        return executaComandoTreino(argc, argv);
    if (ehComando(argc, argv, "relatorio"))
        return executaComandoRelatorio(argc, argv);
    // The folder is kept outside the block because the core application is destroyed at its end,
    // before the QApplication is built. Qt allows only one application object at a time.
    QString pasta;
    {
        // The command line and "init" need no screen.
        QCoreApplication nucleo(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tarvo"));

        QCommandLineParser linha;
        linha.setApplicationDescription(QStringLiteral("Emissor de CT-e, CT-e OS e MDF-e"));
        linha.addHelpOption();
        const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta da aplicação."),
                                      QStringLiteral("DIR"));
        linha.addOption(home);
        linha.addPositionalArgument(QStringLiteral("comando"),
                                    QStringLiteral("init: cria ou atualiza a pasta da aplicação e o banco."));
        // process() prints the help or a parse error and ends the program by itself.
        linha.process(nucleo);

        pasta = resolvePastaAplicacao(linha.value(home));
        const QStringList comandos = linha.positionalArguments();
        if (comandos.value(0) == QLatin1String("init")) {
            const QString refData = qEnvironmentVariableIsEmpty("TARVO_REFDATA")
                                        ? QStringLiteral(TARVO_REFDATA_PADRAO)
                                        : qEnvironmentVariable("TARVO_REFDATA");
            return executaComandoInit(pasta, refData);
        }
        if (!comandos.isEmpty()) {
            QTextStream(stderr) << "Comando desconhecido: " << comandos.first() << "\n";
            // An unknown positional command exits with 2, the same code the subcommands use for a
            // wrong command line.
            return 2;
        }
    }

    if (!haTela()) {
        QTextStream(stderr) << "Não há tela para abrir as janelas: defina DISPLAY (ou WAYLAND_DISPLAY) "
                               "ou QT_QPA_PLATFORM.\n";
        return 1;
    }
    // The widgets application is created only after the screen check, since creating it without a
    // screen would abort.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    ui::instalaTraducoesQt(app);
    TListaMultiThread trabalhadores;
    return executaJanelas(pasta, trabalhadores);
}
