/*
 * Runs one family action from the command line without windows. executaComandoDocumento parses and
 * checks the arguments, builds an OperadorComando that prints to standard output and answers
 * questions from --sim, and passes a callback to abreHome. Inside the open home, executaAcao
 * selects the company, opens the family, runs the action and turns the outcome into an exit code.
 * The same operator object serves as the home's Interacao and as the source of the error and
 * refusal flags that decide the outcome.
 */
#include "dfe/comando/ComandoDocumento.h"

#include "dfe/comando/OperadorComando.h"
#include "engine/seguranca/TDFeSSL.h"
#include "shell/CodigosSaida.h"
#include "shell/DM.h"
#include "shell/empresa/SelecaoEmpresa.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tarvo::dfe {

namespace {

// One stream on standard output for the whole process, shared by the help text and every operator
// line so their output keeps its order.
QTextStream& saida()
{
    static QTextStream fluxo(stdout);
    return fluxo;
}

// Not done: no answer when the last exchange with the authority failed, rejected when it
// answered, refused when nothing was asked of it.
int codigoDaFalha(const TDFeSSL& ssl)
{
    // An internal transport error or a recorded cause wins over any HTTP status; only after that
    // does a nonzero HTTP code mean the authority answered.
    if (ssl.InternalErrorCode() != 0 || !ssl.CausaUltimaFalha().isEmpty())
        return retorno::kSemResposta;
    return ssl.HTTPResultCode() != 0 ? retorno::kRejeitado : retorno::kRecusado;
}

// The cause of a failed exchange, on its own line after the messages.
void mostraCausa(OperadorComando& operador, const TDFeSSL& ssl)
{
    const QString causa = ssl.CausaUltimaFalha();
    if (!causa.isEmpty())
        operador.linha(QStringLiteral("CAUSA"), causa);
}

// The company chosen as the login's company selection does; false when there is none.
bool selecionaEmpresa(TDM& dm, int codigo)
{
    empresa::SelecaoEmpresa selecao(dm);
    const std::optional<empresa::EmpresaListada> escolhida = selecao.PorCodigo(codigo);
    if (escolhida)
        selecao.Entrar(*escolhida);
    return escolhida.has_value();
}

int executaAcao(TDM& dm, OperadorComando& operador, const DefinicaoComando& definicao, int codEmpresa,
                const QString& nomeAcao, int cod, bool precisaDocumento)
{
    // An unknown company ends the run before any family is opened, with kNaoIniciado.
    if (!selecionaEmpresa(dm, codEmpresa)) {
        QTextStream(stderr) << "Empresa " << codEmpresa << " não encontrada.\n";
        return retorno::kNaoIniciado;
    }
    const std::unique_ptr<FamiliaComando> familia = definicao.abre(dm, operador);
    const AcaoDocumento acao = familia->acao(nomeAcao);
    const TDFeSSL& ssl = familia->ssl();
    // The before state is read only for actions on a document; actions without --cod see every
    // flag false, both before and after.
    const EstadoDocumento antes = precisaDocumento ? familia->estado(cod) : EstadoDocumento{};
    try {
        acao.executa(cod);
    } catch (const std::exception& e) {
        // The exception's text goes through the operator as an ERRO message, which also marks the
        // run as having shown an error.
        operador.ExibeMensagem(QString::fromUtf8(e.what()), definicao.tituloErro, QStringLiteral("ERRO"), {});
        mostraCausa(operador, ssl);
        const int falha = codigoDaFalha(ssl);
        // An exception with no failed exchange and no HTTP code means nothing reached the
        // authority, so it ends as not started rather than refused.
        return falha == retorno::kRecusado ? retorno::kNaoIniciado : falha;
    }
    mostraCausa(operador, ssl);
    const DesfechoAcao desfecho{operador, antes, precisaDocumento ? familia->estado(cod) : EstadoDocumento{}};
    // Example: an action with no test of its own whose question was answered no is not done, and
    // with no failed exchange codigoDaFalha gives kRecusado.
    const bool feito = acao.feito ? acao.feito(desfecho) : !operador.houveErro() && !operador.recusou();
    return feito ? retorno::kSucesso : codigoDaFalha(ssl);
}

}  // namespace

int executaComandoDocumento(const QStringList& argumentos, const DefinicaoComando& definicao,
                            const AbreHomeComando& abreHome)
{
    QCommandLineParser linha;
    linha.setApplicationDescription(definicao.descricao);
    const QCommandLineOption ajuda = linha.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta da aplicação."), QStringLiteral("DIR"));
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Código da empresa."),
                                     QStringLiteral("N"));
    const QCommandLineOption cod(QStringLiteral("cod"), definicao.descricaoCod, QStringLiteral("N"));
    const QCommandLineOption sim(QStringLiteral("sim"), QStringLiteral("Responde sim às perguntas."));
    const QCommandLineOption nao(QStringLiteral("nao"), QStringLiteral("Responde não às perguntas (padrão)."));
    const QCommandLineOption arquivo(QStringLiteral("arquivo"), QStringLiteral("Arquivo de pdf e xml."),
                                     QStringLiteral("ARQUIVO"));
    linha.addOptions({home, empresa, cod, sim, nao, arquivo});
    linha.addPositionalArgument(definicao.nome, definicao.nome);
    linha.addPositionalArgument(QStringLiteral("acao"), definicao.acoes.join(QStringLiteral(", ")));
    const bool lida = linha.parse(argumentos);
    // Help is honoured only when the whole line parsed; it exits with success before any other
    // check.
    if (lida && linha.isSet(ajuda)) {
        // Without an application object the parser does not know the program's name.
        saida() << linha.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tarvo"));
        saida().flush();
        return retorno::kSucesso;
    }

    const QStringList posicionais = linha.positionalArguments();
    // value(1) is empty when fewer than two positionals were given; the size check below then
    // rejects the line.
    const QString nomeAcao = posicionais.value(1);
    bool empresaOk = false;
    const int codEmpresa = linha.value(empresa).toInt(&empresaOk);
    bool codOk = false;
    const int codDocumento = linha.value(cod).toInt(&codOk);
    // Whether --cod is required depends on the action name, so this is worked out before the
    // checks.
    const bool precisaDocumento = !definicao.semDocumento.contains(nomeAcao);
    if (!lida || posicionais.size() != 2 || !definicao.acoes.contains(nomeAcao) || !empresaOk ||
        (precisaDocumento && !codOk) || (linha.isSet(sim) && linha.isSet(nao))) {
        QTextStream(stderr) << "Uso: tarvo [--home DIR] " << definicao.nome << " <"
                            << definicao.acoes.join(QLatin1Char('|'))
                            << "> --empresa N --cod N [--sim|--nao] [--arquivo ARQUIVO]\n";
        return retorno::kLinhaDeComando;
    }

    // The value of --arquivo, empty when the option is absent, becomes the answer to every file or
    // folder request of the workflow.
    OperadorComando operador(saida(), linha.isSet(sim), linha.value(arquivo));
    // The lambda captures by reference and runs inside abreHome while these locals are alive; its
    // result becomes the exit code.
    return abreHome(linha.value(home), operador, [&](TDM& dm) {
        return executaAcao(dm, operador, definicao, codEmpresa, nomeAcao, codDocumento, precisaDocumento);
    });
}

}  // namespace tarvo::dfe
