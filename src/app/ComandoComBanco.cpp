#include "ComandoComBanco.h"

#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/PastaAplicacao.h"

#include <QGuiApplication>
#include <QTextStream>

namespace tarvo {

namespace {

// The data module's messages on the terminal, one per line; nothing is asked of a script.
class InteracaoTerminal : public Interacao {
public:
    InteracaoTerminal(QTextStream& saida, QTextStream& erros) : m_saida(saida), m_erros(erros) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe) override
    {
        QString linha = detalhe.isEmpty() ? mensagem : mensagem + QLatin1Char(' ') + detalhe;
        linha.replace(u'\r', u' ').replace(u'\n', u' ');
        QTextStream& destino = tipo == QLatin1String("ERRO") ? m_erros : m_saida;
        destino << '[' << tipo << "] " << titulo << ": " << linha.simplified() << '\n';
        destino.flush();
        return false;
    }
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return {}; }
    QString EscolhePasta(const QString&, const QString&) override { return {}; }
    QString PedeSenha() override { return {}; }

private:
    QTextStream& m_saida;
    QTextStream& m_erros;
};

}  // namespace

bool ehComando(int argc, char* argv[], const char* comando)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argumento(argv[i]);
        if (argumento == "--home") {
            ++i;
            continue;
        }
        if (!argumento.startsWith('-'))
            return argumento == comando;
    }
    return false;
}

int executaComandoComBanco(int argc, char* argv[], const ComandoComBanco& executa)
{
    // Reports and PDFs need fonts, and so a GUI application, with or without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));

    QStringList argumentos = QCoreApplication::arguments().mid(1);
    QString home;
    const qsizetype posicaoHome = argumentos.indexOf(QStringLiteral("--home"));
    if (posicaoHome >= 0 && posicaoHome + 1 < argumentos.size()) {
        home = argumentos.at(posicaoHome + 1);
        argumentos.remove(posicaoHome, 2);
    }
    argumentos.removeFirst();  // the command's name

    QTextStream saida(stdout);
    QTextStream erros(stderr);
    InteracaoTerminal terminal(saida, erros);
    TDM dm(resolvePastaAplicacao(home), terminal);
    if (!dm.Cria() || !dm.VerificaVersao())
        return 1;
    return executa(argumentos, dm, saida, erros);
}

}  // namespace tarvo
