#include "ComandoCte.h"

#include "CodigosSaida.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/EnvioCte.h"
#include "db/Consulta.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/CausaFalhaHttp.h"
#include "engine/webservices/ServicosCTe.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "shell/Contexto.h"
#include "engine/impressao/Visualizador.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/PastaAplicacao.h"
#include "shell/empresa/SelecaoEmpresa.h"
#include "treino/AvisosTreino.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <map>

namespace tarvo {

namespace {

QTextStream& saida()
{
    static QTextStream fluxo(stdout);
    return fluxo;
}

QStringList linhasDe(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList linhas;
    for (const QString& linha : t.split(u'\n'))
        if (!linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    return linhas;
}

// The command line hands an authorized document to the accounting server as the windows do;
// it sends no e-mail and writes no EDI file.
class IntegracoesComando : public cte::IntegracoesCteAusentes {
public:
    IntegracoesComando(TDM& dm, Interacao& interacao) : m_dm(dm), m_interacao(interacao) {}
    void EntregaContabilidade(dfe::FamiliaDocumento familia, const dfe::DocumentoContabil& documento) override
    {
        contabil::EntregaContabilidade(m_dm, m_interacao, familia, documento);
    }

private:
    TDM& m_dm;
    Interacao& m_interacao;
};

// The operator of the command line: every message on one line with its kind, its detail one
// field per line, questions answered as asked.
class InteracaoComando : public Interacao, public dfe::InteracaoTransmissao {
public:
    InteracaoComando(bool resposta, QString arquivo) : m_resposta(resposta), m_arquivo(std::move(arquivo)) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe) override
    {
        saida() << '[' << tipo << "] " << titulo << ": "
                << linhasDe(seguranca::MensagemCertificadoParaOOperador(mensagem)).join(u' ') << '\n';
        for (const QString& linha : linhasDe(seguranca::MensagemCertificadoParaOOperador(detalhe)))
            saida() << "[DETALHE] " << linha << '\n';
        const bool pergunta = tipo == QLatin1String("PERGUNTA");
        if (pergunta)
            saida() << (m_resposta ? "Resposta: sim\n" : "Resposta: não\n");
        saida().flush();
        m_recusou = m_recusou || (pergunta && !m_resposta);
        m_erro = m_erro || tipo == QLatin1String("ERRO");
        m_mensagens << mensagem;
        return pergunta && m_resposta;
    }
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return m_arquivo; }
    QString EscolhePasta(const QString&, const QString&) override { return m_arquivo; }
    QString PedeSenha() override { return {}; }

    void ShowErros(const QString& Alertas, const QString&, const QString& ErroCompleto) override
    {
        m_erro = true;
        saida() << "[ERROS] " << linhasDe(ErroCompleto).join(u' ') << '\n';
        for (const QString& linha : linhasDe(Alertas))
            saida() << "[DETALHE] " << linha << '\n';
        saida().flush();
    }
    void MensagemSimples(const QString& mensagem) override
    {
        saida() << "[INFO] " << linhasDe(mensagem).join(u' ') << '\n';
        saida().flush();
    }
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override
    {
        saida() << "[INFO] E-mail para " << destinatario << ": " << anexos.join(QStringLiteral(", ")) << '\n';
        saida().flush();
    }

    // A question was answered no, or an error was shown.
    bool recusou() const { return m_recusou; }
    bool houveErro() const { return m_erro; }
    bool mostrou(const QString& inicio) const
    {
        return std::any_of(m_mensagens.begin(), m_mensagens.end(),
                           [&](const QString& m) { return m.startsWith(inicio); });
    }

private:
    bool m_resposta;
    QString m_arquivo;
    bool m_recusou = false;
    bool m_erro = false;
    QStringList m_mensagens;
};

// Without a screen the DACTE is not previewed: its PDF is what the command leaves.
class SemVisualizacao : public impressao::Visualizador {
public:
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override
    {
        saida() << "[INFO] DACTE não visualizado (linha de comando).\n";
    }
    bool ConfigurarImpressora(QPrinter&) override { return false; }
};

// The CT-e row as far as the outcome of an action is concerned.
struct EstadoCte {
    bool autorizado = false;
    bool cancelado = false;
    bool inutilizado = false;
};

EstadoCte leEstado(TDM& dm, int cod)
{
    const QVariantMap linha =
        db::linhaUnica(dm.Conec(),
                       QStringLiteral("SELECT ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, ENVIO_STATUS_CANCELADO, "
                                      "JUSTIFICA_CANCEL FROM CTE WHERE COD = :cod AND COD_EMP = :emp"),
                       {{QStringLiteral("cod"), cod}, {QStringLiteral("emp"), contexto().vCodEmpresa}});
    const auto sim = [&](const char* coluna) {
        return linha.value(QLatin1String(coluna)).toString().trimmed() == QLatin1String("S");
    };
    const bool inutilizado = linha.value(QStringLiteral("JUSTIFICA_CANCEL")).toString() == QLatin1String("INUTILIZADA");
    return {sim("ENVIO_STATUS_TRANSMITIDA") && sim("ENVIO_STATUS_RECEBIDO"),
            sim("ENVIO_STATUS_CANCELADO") && !inutilizado, inutilizado && sim("ENVIO_STATUS_CANCELADO")};
}

// What an action needs to tell whether it did what was asked.
struct Desfecho {
    const cte::RecursosCte& recursos;
    const InteracaoComando& operador;
    EstadoCte antes, depois;
    webservices::TFiscCTeServicos& servicos() const { return recursos.motor.servicos; }
};

struct AcaoCte {
    std::function<void(const cte::RecursosCte&, int)> executa;
    // Whether it was done; without one, done is no error and no question answered no.
    std::function<bool(const Desfecho&)> feito;
};

bool consultaRespondida(int cStat)
{
    return webservices::TFiscCTeServicos::cStatProcessado(cStat) || cStat == 101 || cStat == 151 || cStat == 155;
}

const std::map<QString, AcaoCte>& acoes()
{
    static const std::map<QString, AcaoCte> mapa{
        {QStringLiteral("enviar"),
         {[](const cte::RecursosCte& r, int cod) { cte::EnvioCte(r).Enviar(cod); },
          [](const Desfecho& d) { return d.depois.autorizado && !d.operador.recusou() && !d.operador.houveErro(); }}},
        {QStringLiteral("corrigir"),
         {[](const cte::RecursosCte& r, int cod) { cte::EnvioCte(r).Corrige(cod); },
          [](const Desfecho& d) {
              return d.servicos().WebServices.Consulta.cStat != 0 && !d.operador.houveErro() && !d.operador.recusou();
          }}},
        {QStringLiteral("consultar"),
         {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).ConsultarCte(cod); },
          [](const Desfecho& d) { return consultaRespondida(d.servicos().WebServices.Consulta.cStat); }}},
        {QStringLiteral("cancelar"),
         {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Cancelar(cod); },
          [](const Desfecho& d) { return !d.antes.cancelado && d.depois.cancelado; }}},
        {QStringLiteral("inutilizar"),
         {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Inutilizar(cod); },
          [](const Desfecho& d) { return !d.antes.inutilizado && d.depois.inutilizado; }}},
        {QStringLiteral("download"),
         {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).DownloadXml(cod); },
          [](const Desfecho& d) { return d.operador.mostrou(QStringLiteral("Download efetuado em: ")); }}},
        {QStringLiteral("imprimir"), {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Imprimir(cod); }, {}}},
        {QStringLiteral("pdf"), {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).SalvarPdf(cod); }, {}}},
        {QStringLiteral("xml"), {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).SalvarXml(cod); }, {}}},
        {QStringLiteral("visualizar"),
         {[](const cte::RecursosCte& r, int cod) { cte::AcoesCte(r).Visualizar(cod); }, {}}},
        {QStringLiteral("status"),
         {[](const cte::RecursosCte& r, int) { cte::AcoesCte(r).ConsultaWS(); },
          [](const Desfecho& d) {
              const int cStat = d.servicos().WebServices.StatusServico.cStat;
              return cStat == 107 || cStat == 113;
          }}},
    };
    return mapa;
}

// Not done: no answer when the last exchange with the authority failed, rejected when it
// answered, refused when nothing was asked of it.
int codigoDaFalha(const TDFeSSL& ssl)
{
    if (ssl.InternalErrorCode() != 0 || !ssl.CausaUltimaFalha().isEmpty())
        return retorno::kSemResposta;
    return ssl.HTTPResultCode() != 0 ? retorno::kRejeitado : retorno::kRecusado;
}

// The cause of a failed exchange, on its own line after the messages.
void mostraCausa(const TDFeSSL& ssl)
{
    const QString causa = ssl.CausaUltimaFalha();
    if (causa.isEmpty())
        return;
    saida() << "[CAUSA] " << linhasDe(causa).join(u' ') << '\n';
    saida().flush();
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
        return retorno::kLinhaDeComando;
    }

    InteracaoComando operador(linha.isSet(sim), linha.value(arquivo));
    TDM dm(resolvePastaAplicacao(linha.value(home)), operador);
    if (!dm.Cria() || !dm.VerificaVersao())
        return retorno::kNaoIniciado;
    seguranca::DefineCadeiaInstalacao(seguranca::ArquivoCadeiaInstalacao(dm.pastaAplicacao()));
    treino::AplicaAvisosTreino(dm.pastaAplicacao());
    if (!selecionaEmpresa(dm, codEmpresa)) {
        QTextStream(stderr) << "Empresa " << codEmpresa << " não encontrada.\n";
        return retorno::kNaoIniciado;
    }
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::make_shared<SemVisualizacao>());
    IntegracoesComando integracoes(dm, operador);
    const cte::RecursosCte recursos{dm, cte::motorDoDM(dm), operador, operador, integracoes};
    const TDFeSSL& ssl = recursos.motor.fisc.SSL;
    const EstadoCte antes = precisaCte ? leEstado(dm, codCte) : EstadoCte{};
    try {
        acao->second.executa(recursos, codCte);
    } catch (const std::exception& e) {
        operador.ExibeMensagem(QString::fromUtf8(e.what()), QStringLiteral("Emissor de CTe"), QStringLiteral("ERRO"),
                               {});
        mostraCausa(ssl);
        const int falha = codigoDaFalha(ssl);
        return falha == retorno::kRecusado ? retorno::kNaoIniciado : falha;
    }
    mostraCausa(ssl);
    const Desfecho desfecho{recursos, operador, antes, precisaCte ? leEstado(dm, codCte) : EstadoCte{}};
    const bool feito = acao->second.feito ? acao->second.feito(desfecho) : !operador.houveErro() && !operador.recusou();
    return feito ? retorno::kSucesso : codigoDaFalha(ssl);
}

}  // namespace tarvo
