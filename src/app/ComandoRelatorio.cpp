/*
 * Runs "tarvo relatorio". The report name chooses between the period status reports (CT-e, CT-e
 * OS, MDF-e) and the trip reports, matched case-insensitively against NomeRelatorioStatus and
 * NomeRelatorioViagem. ExecutaComandoRelatorio validates every option before it touches the
 * database; on a bad option it prints the reason and the usage line and returns 2. Otherwise it
 * writes the chosen report as a PDF. executaComandoRelatorio runs it through
 * executaComandoComBanco in a widgets application, after installing the application's report
 * templates.
 */
#include "ComandoRelatorio.h"

#include "ComandoComBanco.h"
#include "InteracaoTerminal.h"
#include "relatorios/ProducaoRelatorio.h"
#include "relatorios/RelatorioViagem.h"
#include "relatorios/StatusPeriodo.h"
#include "shell/DM.h"

#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

#include <optional>
#include <stdexcept>

namespace tarvo {

namespace {

int uso(QTextStream& erros, const QString& motivo)
{
    erros << motivo << '\n'
          << "Uso: tarvo relatorio <nome> --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD --pdf ARQUIVO\n";
    erros.flush();
    return 2;
}

std::optional<relatorios::TipoStatus> tipoStatus(const QString& nome)
{
    // Returns the first type whose name matches.
    for (const auto tipo : {relatorios::TipoStatus::Cte, relatorios::TipoStatus::CteOs, relatorios::TipoStatus::Mdfe})
        if (nome.compare(relatorios::NomeRelatorioStatus(tipo), Qt::CaseInsensitive) == 0)
            return tipo;
    return std::nullopt;
}

std::optional<relatorios::TipoViagem> tipoViagem(const QString& nome)
{
    for (const auto tipo : {relatorios::TipoViagem::Analitico, relatorios::TipoViagem::Sintetico})
        if (nome.compare(relatorios::NomeRelatorioViagem(tipo), Qt::CaseInsensitive) == 0)
            return tipo;
    return std::nullopt;
}

}  // namespace

int ExecutaComandoRelatorio(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros)
{
    QCommandLineParser linha;
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Código da empresa."),
                                     QStringLiteral("N"));
    const QCommandLineOption de(QStringLiteral("de"), QStringLiteral("Primeiro dia."), QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption ate(QStringLiteral("ate"), QStringLiteral("Último dia."), QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("PDF a gravar."), QStringLiteral("ARQUIVO"));
    linha.addOptions({empresa, de, ate, pdf});
    QStringList argumentos = args;
    // The command's own word is dropped if present. A program name is then prepended, because
    // QCommandLineParser::parse treats the first element as the program.
    if (argumentos.value(0) == QLatin1String("relatorio"))
        argumentos.removeFirst();
    // parse fails on an unknown option or an option missing its value; errorText says which.
    if (!linha.parse(QStringList{QStringLiteral("tarvo")} + argumentos))
        return uso(erros, linha.errorText());
    const QStringList posicionais = linha.positionalArguments();
    // Exactly one positional word, the report's name, is allowed. If there are more, the second is
    // named as unexpected.
    if (posicionais.size() != 1)
        return uso(erros, posicionais.isEmpty() ? QStringLiteral("Informe o nome do relatório.")
                                                : QStringLiteral("Argumento inesperado: %1").arg(posicionais.at(1)));
    const QString nome = posicionais.first();
    const auto status = tipoStatus(nome);
    const auto viagem = tipoViagem(nome);
    // If a name matched both kinds, the status report would be used, since status is tested first
    // in the ternary below.
    if (!status && !viagem)
        return uso(erros, QStringLiteral("Relatório desconhecido: \"%1\".").arg(nome));
    bool empresaOk = false;
    // toInt fails on an empty or non-numeric value, so a missing --empresa ends here.
    const int codEmpresa = linha.value(empresa).toInt(&empresaOk);
    if (!empresaOk)
        return uso(erros, QStringLiteral("Informe o código da empresa."));
    const QDate inicio = QDate::fromString(linha.value(de), Qt::ISODate);
    const QDate fim = QDate::fromString(linha.value(ate), Qt::ISODate);
    // A missing --de gives an empty value and so this same message, with empty quotes.
    if (!inicio.isValid())
        return uso(erros, QStringLiteral("Data inválida: \"%1\".").arg(linha.value(de)));
    if (!fim.isValid())
        return uso(erros, QStringLiteral("Data inválida: \"%1\".").arg(linha.value(ate)));
    const QString arquivo = linha.value(pdf).trimmed();
    if (arquivo.isEmpty())
        return uso(erros, QStringLiteral("Informe o arquivo PDF."));

    // Every message of a report run is a refusal or an error.
    InteracaoTerminal mensagens(erros, erros);
    try {
        const bool gravado =
            status ? relatorios::RelatorioStatusPeriodo(dm, mensagens, codEmpresa)
                         .Executa(*status, {inicio, fim}, relatorios::Destino::PDF, arquivo)
                   : relatorios::RelatorioViagem(dm, mensagens, codEmpresa)
                         .Executa(*viagem, relatorios::FiltroViagem{inicio, fim}, relatorios::Destino::PDF, arquivo);
        // Executa returning false ends with 1, and no message of its own is printed here.
        if (!gravado)
            return 1;
    } catch (const std::exception& erro) {
        // Newlines become spaces so that a multi-line error stays on one line of stderr.
        erros << QString::fromStdString(erro.what()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        erros.flush();
        return 1;
    }
    saida << "Arquivo gerado: " << arquivo << '\n';
    saida.flush();
    return 0;
}

int executaComandoRelatorio(int argc, char* argv[])
{
    return executaComandoComBanco(
        argc, argv,
        [](const QStringList& argumentos, TDM& dm, QTextStream& saida, QTextStream& erros) {
            // The templates are installed on the open data module before the report object is
            // built.
            relatorios::InstalaModelosDaAplicacao(dm);
            return ExecutaComandoRelatorio(argumentos, dm, saida, erros);
        },
        AplicacaoComando::Widgets);
}

}  // namespace tarvo
