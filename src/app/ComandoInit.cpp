/*
 * Runs "tarvo init". InstalacaoAplicacao prepares the home and its database, calls
 * pedeAdministrador when a new database needs its administrator, and reports each step, which is
 * printed on its own line. The administrator comes from two environment variables, or from a
 * terminal prompt where the password is typed without echo. Any exception ends the command with
 * exit code 1 and its message on stderr.
 */
#include "ComandoInit.h"

#include "db/ErroBanco.h"
#include "shell/InstalacaoAplicacao.h"

#include <QTextStream>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace tarvo {

namespace {

QString perguntaNoTerminal(const QString& pergunta, bool oculto)
{
    QTextStream saida(stdout);
    saida << pergunta << Qt::flush;
    termios anterior{};
    if (oculto) {
        // Echo is turned off only for a hidden answer and restored from the saved settings right
        // after reading. The newline is printed because the user's Enter was not echoed.
        tcgetattr(STDIN_FILENO, &anterior);
        termios semEco = anterior;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &semEco);
    }
    QTextStream entrada(stdin);
    const QString resposta = entrada.readLine();
    if (oculto) {
        tcsetattr(STDIN_FILENO, TCSANOW, &anterior);
        saida << "\n";
    }
    return resposta;
}

}  // namespace

Administrador pedeAdministrador()
{
    Administrador adm{qEnvironmentVariable("TARVO_ADMIN_USUARIO"), qEnvironmentVariable("TARVO_ADMIN_SENHA")};
    // If both variables are set, the terminal is never used; if only one is set, only the other
    // value is asked for.
    if (!adm.nome.isEmpty() && !adm.senha.isEmpty())
        return adm;
    // Without a terminal there is nobody to ask, so a missing value is an error.
    if (!isatty(STDIN_FILENO))
        throw std::runtime_error("Banco novo: informe o administrador em TARVO_ADMIN_USUARIO e TARVO_ADMIN_SENHA.");
    QTextStream(stdout) << "Banco de dados novo: cadastre o administrador.\n";
    if (adm.nome.isEmpty())
        adm.nome = perguntaNoTerminal(QStringLiteral("Nome do administrador (até 10 caracteres): "), false);
    if (adm.senha.isEmpty())
        adm.senha = perguntaNoTerminal(QStringLiteral("Senha do administrador (até 6 caracteres): "), true);
    return adm;
}

int executaComandoInit(const QString& pastaAplicacao, const QString& pastaRefData)
{
    QTextStream saida(stdout);
    try {
        InstalacaoAplicacao(pastaAplicacao, pastaRefData).executa(pedeAdministrador, [&](const QString& passo) {
            saida << passo << "\n" << Qt::flush;
        });
    } catch (const db::ErroBanco& e) {
        QTextStream(stderr) << "Erro: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // ErroBanco is caught first because its what() is streamed directly; other exceptions have
        // their text converted with fromStdString.
        QTextStream(stderr) << "Erro: " << QString::fromStdString(e.what()) << "\n";
        return 1;
    }
    saida << "Pasta da aplicação pronta: " << pastaAplicacao << "\n";
    return 0;
}

}  // namespace tarvo
