/*
 * Runs the "certificados cadeia ARQUIVO" command. It parses the command line with
 * QCommandLineParser, resolves the application home from --home, imports the given file into that
 * home's chain file and prints the outcome. An EFiscException from the import becomes an [ERRO]
 * line on stderr with retorno::kRecusado. A malformed command line gives retorno::kLinhaDeComando.
 */
#include "ComandoCertificados.h"

#include "shell/CodigosSaida.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "shell/PastaAplicacao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace tarvo {

namespace {
const QString kTitulo = QStringLiteral("Certificados");
}

int executaComandoCertificados(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QCommandLineParser linha;
    linha.setApplicationDescription(QStringLiteral("Cadeia de certificados das autoridades fiscais."));
    linha.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta da aplicação."), QStringLiteral("DIR"));
    linha.addOption(home);
    linha.addPositionalArgument(QStringLiteral("certificados"), QStringLiteral("certificados"));
    linha.addPositionalArgument(QStringLiteral("cadeia"),
                                QStringLiteral("cadeia ARQUIVO: instala a cadeia ICP-Brasil"));
    // process() handles --help and unknown options itself and exits the program before the checks
    // below.
    linha.process(aplicacao);

    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const QStringList posicionais = linha.positionalArguments();
    // Exactly three positional words are expected: the command, "cadeia" and the file. The first
    // word is not compared.
    if (posicionais.size() != 3 || posicionais.at(1) != QLatin1String("cadeia")) {
        erros << "Uso: tarvo [--home DIR] certificados cadeia ARQUIVO\n";
        return retorno::kLinhaDeComando;
    }
    const QString destino = seguranca::ArquivoCadeiaInstalacao(resolvePastaAplicacao(linha.value(home)));
    try {
        // ImportaCadeia reports a refused file by throwing. The summary line comes from
        // DescreveImportacao.
        const seguranca::ResultadoImportacaoCadeia resultado = seguranca::ImportaCadeia(posicionais.at(2), destino);
        saida << "[INFO] " << kTitulo << ": " << seguranca::DescreveImportacao(resultado) << '\n'
              << "[INFO] " << kTitulo << ": Cadeia das autoridades fiscais: " << QDir::toNativeSeparators(destino)
              << '\n';
        return retorno::kSucesso;
    } catch (const EFiscException& e) {
        erros << "[ERRO] " << kTitulo << ": " << e.mensagem() << '\n';
        return retorno::kRecusado;
    }
}

}  // namespace tarvo
