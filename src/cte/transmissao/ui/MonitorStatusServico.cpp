/*
 * Shows the authorizer's status in the main window, asking once on each company load and then
 * every five minutes. consulta copies the company component's configuration on the interface
 * thread. It then runs the query on a worker thread with engine objects of its own and posts the
 * result back to the application object. mostra shows the result and clears m_emAndamento. While
 * that flag is set, timer ticks and restarts ask nothing.
 */
#include "cte/transmissao/ui/MonitorStatusServico.h"

#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/seguranca/CausaFalhaHttp.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/webservices/SituacaoAutorizador.h"
#include "shell/DM.h"
#include "shell/principal/menu/RegistroModulos.h"

#include <QCoreApplication>
#include <QPointer>

namespace tarvo::ui {

namespace {

// 5 × 60 × 1000 = 300000 ms between queries.
constexpr int kIntervaloMs = 5 * 60 * 1000;
// Timeout of each query's web-service calls, in milliseconds (10 s).
constexpr int kTempoLimiteMs = 10000;

// What the query needs of the company's engine component, copied on the interface thread.
struct ConfiguracaoStatus {
    QString pastaBase, numeroSerie, senha, arquivoPFX, pastaCertificados, arquivoCA, iniServicos, uf;
    TFiscTipoAmbiente ambiente = TFiscTipoAmbiente::taHomologacao;
    QString proxyHost, proxyPort, proxyUser, proxyPass;
};

// Reads the live component, so it runs on the interface thread; an exception here makes consulta
// skip the tick.
ConfiguracaoStatus copia(TDM& dm)
{
    const cte::TFiscCTe& fisc = cte::ComponentesCTe::de(dm).fisc();
    const cte::TConfiguracoesCTe& c = fisc.Configuracoes;
    const TWebServicesConf& ws = c.WebServices;
    return {dm.pastaAplicacao(),
            c.Certificados.NumeroSerie(),
            c.Certificados.Senha(),
            c.Certificados.ArquivoPFX(),
            fisc.SSL.PastaCertificados(),
            fisc.SSL.ArquivoCA,
            c.Arquivos.IniServicos,
            ws.UF(),
            ws.Ambiente,
            ws.ProxyHost,
            ws.ProxyPort,
            ws.ProxyUser,
            ws.ProxyPass};
}

// Runs on the worker thread. It builds its own TFiscCTe and services, so it touches no state of
// the company's component. Model and version are fixed to moCTe and ve400 whatever the company
// uses.
webservices::SituacaoAutorizador consultaCom(const ConfiguracaoStatus& s)
{
    cte::TFiscCTe fisc(s.pastaBase);
    webservices::TFiscCTeServicos servicos(fisc);
    cte::TConfiguracoesCTe& c = fisc.Configuracoes;
    fisc.SSL.setPastaCertificados(s.pastaCertificados);
    fisc.SSL.ArquivoCA = s.arquivoCA;
    c.Certificados.setNumeroSerie(s.numeroSerie);
    c.Certificados.setArquivoPFX(s.arquivoPFX);
    c.Certificados.setSenha(s.senha);
    c.Arquivos.IniServicos = s.iniServicos;
    c.setModeloDF(cte::TModeloCTe::moCTe);
    c.Geral.VersaoDF = cte::TVersaoCTe::ve400;
    TWebServicesConf& ws = c.WebServices;
    ws.setUF(s.uf);
    ws.Ambiente = s.ambiente;
    ws.TimeOut = kTempoLimiteMs;
    ws.ProxyHost = s.proxyHost;
    ws.ProxyPort = s.proxyPort;
    ws.ProxyUser = s.proxyUser;
    ws.ProxyPass = s.proxyPass;
    return webservices::ConsultaSituacaoAutorizador(servicos);
}

}  // namespace

MonitorStatusServico::MonitorStatusServico(TDM& dm, RegistroModulos& registro, QObject* pai)
    : QObject(pai), m_dm(dm), m_registro(registro)
{
    m_intervalo.setInterval(kIntervaloMs);
    connect(&m_intervalo, &QTimer::timeout, this, &MonitorStatusServico::consulta);
}

// Blocks until a running query's thread ends, since a joinable std::thread must not be destroyed.
MonitorStatusServico::~MonitorStatusServico()
{
    if (m_consulta.joinable())
        m_consulta.join();
}

// QTimer::start restarts an already running interval, so the next tick comes a full interval after
// this query.
void MonitorStatusServico::reinicia()
{
    m_intervalo.start();
    consulta();
}

void MonitorStatusServico::consulta()
{
    if (m_emAndamento)
        return;
    ConfiguracaoStatus configuracao;
    try {
        // A failure to read the configuration drops this tick silently; the timer keeps running.
        configuracao = copia(m_dm);
    } catch (const std::exception&) {
        return;
    }
    // Without a certificate the authorizer refuses the connection: nothing is asked.
    if (configuracao.numeroSerie.isEmpty() && configuracao.arquivoPFX.isEmpty()) {
        m_registro.mostraStatusServico(
            QStringLiteral("SEFAZ %1: certificado digital não configurado").arg(configuracao.uf),
            seguranca::TextoSemCertificado());
        return;
    }
    // The previous worker must be joined before `m_consulta` is reassigned; assigning over a
    // joinable std::thread calls std::terminate.
    if (m_consulta.joinable())
        m_consulta.join();
    m_emAndamento = true;
    m_registro.mostraStatusServico(QStringLiteral("SEFAZ %1: consultando...").arg(configuracao.uf), {});
    // If the monitor is destroyed before the posted result runs, `monitor` is null and the result
    // is dropped.
    const QPointer<MonitorStatusServico> monitor(this);
    // The configuration is copied into the thread by value, so the worker reads nothing shared.
    m_consulta = std::thread([configuracao, monitor] {
        const webservices::SituacaoAutorizador situacao = consultaCom(configuracao);
        // A queued call on the application object makes mostra run on the interface thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [monitor, situacao] {
                if (monitor)
                    monitor->mostra(situacao);
            },
            Qt::QueuedConnection);
    });
}

void MonitorStatusServico::mostra(const webservices::SituacaoAutorizador& situacao)
{
    m_emAndamento = false;
    m_registro.mostraStatusServico(situacao.texto, situacao.dica);
}

}  // namespace tarvo::ui
