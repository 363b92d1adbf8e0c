#include "ComandoCte.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/EnvioCte.h"
#include "db/Consulta.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/impressao/Visualizador.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/PastaAplicacao.h"
#include "shell/empresa/SelecaoEmpresa.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <functional>
#include <map>

namespace tarvo {

namespace {

QTextStream& saida()
{
    static QTextStream fluxo(stdout);
    return fluxo;
}

// The operator of the command line: every message printed, questions answered as asked.
class InteracaoComando : public Interacao, public cte::InteracaoTransmissao {
public:
    InteracaoComando(bool resposta, QString arquivo) : m_resposta(resposta), m_arquivo(std::move(arquivo)) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe) override
    {
        saida() << '[' << tipo << "] " << titulo << ": " << mensagem << '\n';
        if (!detalhe.isEmpty())
            saida() << detalhe << '\n';
        if (tipo == QLatin1String("PERGUNTA"))
            saida() << (m_resposta ? "Resposta: sim\n" : "Resposta: não\n");
        saida().flush();
        return tipo == QLatin1String("PERGUNTA") && m_resposta;
    }
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return m_arquivo; }
    QString EscolhePasta(const QString&, const QString&) override { return m_arquivo; }
    QString PedeSenha() override { return {}; }

    void ShowErros(const QString& Alertas, const QString&, const QString& ErroCompleto) override
    {
        saida() << "[ERROS] " << ErroCompleto << '\n';
        if (!Alertas.isEmpty())
            saida() << Alertas << '\n';
        saida().flush();
    }
    void MensagemSimples(const QString& mensagem) override
    {
        saida() << mensagem << '\n';
        saida().flush();
    }
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override
    {
        saida() << "E-mail para " << destinatario << ": " << anexos.join(QStringLiteral(", ")) << '\n';
        saida().flush();
    }

private:
    bool m_resposta;
    QString m_arquivo;
};

// Without a screen the DACTE is not previewed: its PDF is what the command leaves.
class SemVisualizacao : public impressao::Visualizador {
public:
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override
    {
        saida() << "DACTE não visualizado (linha de comando).\n";
    }
    bool ConfigurarImpressora(QPrinter&) override { return false; }
};

using AcaoCte = std::function<void(const cte::RecursosCte&, int)>;

const std::map<QString, AcaoCte>& acoes()
{
    static const std::map<QString, AcaoCte> mapa{
        {QStringLiteral("enviar"), [](const cte::RecursosCte& r, int cod) { cte::EnvioCte(r).Enviar(cod); }},
        {QStringLiteral("corrigir"), [](const cte::RecursosCte& r, int cod) { cte::EnvioCte(r).Corrige(cod); }},
        {QStringLiteral("consultar"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).ConsultarCte(cod); }},
        {QStringLiteral("cancelar"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Cancelar(cod); }},
        {QStringLiteral("inutilizar"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Inutilizar(cod); }},
        {QStringLiteral("download"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).DownloadXml(cod); }},
        {QStringLiteral("imprimir"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Imprimir(cod); }},
        {QStringLiteral("pdf"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).SalvarPdf(cod); }},
        {QStringLiteral("xml"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).SalvarXml(cod); }},
        {QStringLiteral("visualizar"), [](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Visualizar(cod); }},
        {QStringLiteral("status"), [](const cte::RecursosCte& r, int) { cte::AcoesCte(r).ConsultaWS(); }},
    };
    return mapa;
}

// The company chosen as the login's company selection does; false when there is none.
bool selecionaEmpresa(TDM& dm, int codigo)
{
    const QVariantMap linha =
        db::linhaUnica(dm.Conec(),
                       QStringLiteral("SELECT COD_EMP, RAZAO_EMP, TIPO_EMP, CNPJ_EMP, EST_EMP FROM EMPRESA "
                                      "WHERE COD_EMP = :emp"),
                       {{QStringLiteral("emp"), codigo}});
    if (linha.isEmpty())
        return false;
    empresa::EmpresaListada escolhida;
    escolhida.COD_EMP = codigo;
    escolhida.RAZAO_EMP = linha.value(QStringLiteral("RAZAO_EMP")).toString();
    escolhida.TIPO_EMP = linha.value(QStringLiteral("TIPO_EMP")).toInt();
    escolhida.CNPJ_EMP = linha.value(QStringLiteral("CNPJ_EMP")).toString();
    escolhida.EST_EMP = linha.value(QStringLiteral("EST_EMP")).toString();
    empresa::SelecaoEmpresa(dm).Entrar(escolhida);
    return true;
}

}  // namespace

int executaComandoCte(int argc, char* argv[])
{
    // The DACTE's PDF needs fonts, and so a GUI application, with or without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));

    QCommandLineParser linha;
    linha.setApplicationDescription(QStringLiteral("Ações do CT-e sem janelas."));
    linha.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta da aplicação."), QStringLiteral("DIR"));
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Código da empresa."),
                                     QStringLiteral("N"));
    const QCommandLineOption cod(QStringLiteral("cod"), QStringLiteral("Código (COD) do CT-e."), QStringLiteral("N"));
    const QCommandLineOption sim(QStringLiteral("sim"), QStringLiteral("Responde sim às perguntas."));
    const QCommandLineOption nao(QStringLiteral("nao"), QStringLiteral("Responde não às perguntas (padrão)."));
    const QCommandLineOption arquivo(QStringLiteral("arquivo"), QStringLiteral("Arquivo de pdf e xml."),
                                     QStringLiteral("ARQUIVO"));
    linha.addOptions({home, empresa, cod, sim, nao, arquivo});
    linha.addPositionalArgument(QStringLiteral("cte"), QStringLiteral("cte"));
    QStringList nomes;
    for (const auto& [nome, acao] : acoes())
        nomes << nome;
    linha.addPositionalArgument(QStringLiteral("acao"), nomes.join(QStringLiteral(", ")));
    linha.process(aplicacao);

    const QStringList posicionais = linha.positionalArguments();
    const auto acao = acoes().find(posicionais.value(1));
    bool empresaOk = false;
    const int codEmpresa = linha.value(empresa).toInt(&empresaOk);
    bool codOk = false;
    const int codCte = linha.value(cod).toInt(&codOk);
    const bool precisaCte = posicionais.value(1) != QLatin1String("status");
    if (posicionais.size() != 2 || acao == acoes().end() || !empresaOk || (precisaCte && !codOk) ||
        (linha.isSet(sim) && linha.isSet(nao))) {
        QTextStream(stderr) << "Uso: tarvo [--home DIR] cte <" << nomes.join(QLatin1Char('|'))
                            << "> --empresa N --cod N [--sim|--nao] [--arquivo ARQUIVO]\n";
        return 2;
    }

    InteracaoComando operador(linha.isSet(sim), linha.value(arquivo));
    TDM dm(resolvePastaAplicacao(linha.value(home)), operador);
    if (!dm.Cria() || !dm.VerificaVersao())
        return 1;
    if (!selecionaEmpresa(dm, codEmpresa)) {
        QTextStream(stderr) << "Empresa " << codEmpresa << " não encontrada.\n";
        return 1;
    }
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::make_shared<SemVisualizacao>());
    cte::IntegracoesCteAusentes integracoes;
    const cte::RecursosCte recursos{dm, cte::motorDoDM(dm), operador, operador, integracoes};
    try {
        acao->second(recursos, codCte);
    } catch (const std::exception& e) {
        operador.ExibeMensagem(QString::fromUtf8(e.what()), QStringLiteral("Emissor de CTe"), QStringLiteral("ERRO"),
                               {});
        return 1;
    }
    return 0;
}

}  // namespace tarvo
