/*
 * Runs the "sped" subcommand against an open database. It strips an optional leading "sped",
 * parses --empresa, --mes and --arquivo with QCommandLineParser, and turns a bad line into the
 * usage text with code 2. It then hands the company and month to sped::TDMSped. InteracaoSped
 * carries that generation's messages to the terminal, one per line, and answers every question
 * "no". An empty path from GerarSpedFiscal means the reason was already printed, so the command
 * only returns 1.
 */
#include "ComandoSped.h"

#include "exportacao/sped/PeriodoSped.h"
#include "exportacao/sped/TDMSped.h"
#include "shell/Interacao.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tarvo {

namespace {

// Messages of the generation, one per line: errors on the error stream.
class InteracaoSped : public Interacao {
public:
    InteracaoSped(QTextStream& saida, QTextStream& erros) : m_saida(saida), m_erros(erros) {}

    // Errors go to `erros` and everything else to `saida`. Line breaks in the message and the
    // detail become spaces so each message stays on one line. The flush keeps the order of lines
    // when both streams share a terminal.
    bool ExibeMensagem(const QString& mensagem, const QString&, const QString& tipo, const QString& detalhe) override
    {
        QTextStream& fluxo = tipo == QLatin1String("ERRO") ? m_erros : m_saida;
        fluxo << QString(mensagem).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!detalhe.isEmpty())
            fluxo << " (" << QString(detalhe).replace(QLatin1Char('\n'), QLatin1Char(' ')) << ')';
        fluxo << '\n';
        fluxo.flush();
        // false answers every question "no", so nothing that asks for an operator's yes goes ahead
        // from a script.
        return false;
    }
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return {}; }
    QString EscolhePasta(const QString&, const QString&) override { return {}; }
    QString PedeSenha() override { return {}; }

private:
    QTextStream& m_saida;
    QTextStream& m_erros;
};

// Every command-line refusal goes through here: the reason, then the usage, and exit code 2.
int uso(QTextStream& erros, const QString& motivo)
{
    erros << motivo << '\n' << "Uso: tarvo sped --empresa N --mes AAAA-MM [--arquivo ARQUIVO]\n";
    erros.flush();
    return 2;
}

}  // namespace

int ExecutaComandoSped(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros)
{
    QCommandLineParser linha;
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Código da empresa."),
                                     QStringLiteral("N"));
    const QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês do arquivo."), QStringLiteral("AAAA-MM"));
    const QCommandLineOption arquivo(QStringLiteral("arquivo"), QStringLiteral("Arquivo a gravar."),
                                     QStringLiteral("ARQUIVO"));
    linha.addOptions({empresa, mes, arquivo});
    QStringList argumentos = args;
    if (argumentos.value(0) == QLatin1String("sped"))
        argumentos.removeFirst();
    // QCommandLineParser takes the first element as the program name, so "tarvo" is put in front;
    // without it the first option would be dropped.
    if (!linha.parse(QStringList{QStringLiteral("tarvo")} + argumentos))
        return uso(erros, linha.errorText());
    if (!linha.positionalArguments().isEmpty())
        return uso(erros, QStringLiteral("Argumento inesperado: %1").arg(linha.positionalArguments().first()));
    bool empresaOk = false;
    // toInt fails both on a missing option (an empty value) and on non-digits, so each gives the
    // same message.
    const int codEmpresa = linha.value(empresa).toInt(&empresaOk);
    if (!empresaOk)
        return uso(erros, QStringLiteral("Informe o código da empresa."));
    const auto periodo = sped::mesInteiro(linha.value(mes));
    if (!periodo)
        return uso(erros, QStringLiteral("Mês inválido: \"%1\".").arg(linha.value(mes)));

    InteracaoSped operador(saida, erros);
    // An absent --arquivo reaches GerarSpedFiscal as an empty string.
    const QString gravado = sped::TDMSped(dm, operador, codEmpresa).GerarSpedFiscal(*periodo, linha.value(arquivo));
    if (gravado.isEmpty())
        return 1;
    saida << "Arquivo gerado: " << gravado << '\n';
    saida.flush();
    return 0;
}

}  // namespace tarvo
