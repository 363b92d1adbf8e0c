#include "cte/transmissao/ui/ExecutorCte.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/ui/NaInterface.h"
#include "cte/transmissao/ui/TfrmStatusCte.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/ui/VisualizadorQt.h"
#include "shell/AbortoSilencioso.h"
#include "shell/DM.h"

#include <QThread>
#include <atomic>

namespace tarvo::ui {

namespace {

std::atomic_bool emAndamento{false};

QString mensagemDe(const std::exception& erro)
{
    if (const auto* fiscal = dynamic_cast<const EFiscException*>(&erro))
        return fiscal->mensagem();
    return QString::fromUtf8(erro.what());
}

}  // namespace

void mostraErroCte(Interacao& interacao, const std::exception& erro)
{
    if (dynamic_cast<const AbortoSilencioso*>(&erro))
        return;
    interacao.ExibeMensagem(mensagemDe(erro), QStringLiteral("Emissor de CTe"), QStringLiteral("ERRO"));
}

ExecutorCte::ExecutorCte(TDM& dm, QWidget* janela, cte::InteracaoTransmissao& janelas, cte::IntegracoesCte& integracoes)
    : QObject(janela), m_dm(dm), m_janela(janela), m_janelas(janelas), m_integracoes(integracoes)
{
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(
        std::make_shared<VisualizadorNaInterface>(std::make_shared<VisualizadorQt>()));
}

cte::RecursosCte ExecutorCte::recursos()
{
    return cte::RecursosCte{m_dm, cte::motorDoDM(m_dm), m_dm.interacao(), m_janelas, m_integracoes};
}

QString ExecutorCte::textoStatus(webservices::TStatusFiscCTe status)
{
    using S = webservices::TStatusFiscCTe;
    switch (status) {
        case S::stCTeStatusServico:
            return QStringLiteral("Consultando Status do Serviço...");
        case S::stCTeRecepcao:
            return QStringLiteral("Enviando dados do CT-e...");
        case S::stCTeRetRecepcao:
            return QStringLiteral("Recebendo dados do CT-e...");
        case S::stCTeConsulta:
            return QStringLiteral("Consultando CT-e...");
        case S::stCTeRecibo:
            return QStringLiteral("Consultando Recibo de Lote...");
        case S::stCTeEmail:
            return QStringLiteral("Enviando E-mail...");
        case S::stCTeCancelamento:
        case S::stCTeCCe:
        case S::stCTeEvento:
            return QStringLiteral("Enviando evento...");
        case S::stCTeInutilizacao:
            return QStringLiteral("Inutilizando numeração...");
        default:
            return QStringLiteral("Aguarde...");
    }
}

bool ExecutorCte::executa(const std::function<void(const cte::RecursosCte&)>& acao)
{
    if (emAndamento.exchange(true)) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Aguarde o término da operação em andamento."),
                                       QStringLiteral("Emissor de CTe"), QStringLiteral("INFO"));
        return false;
    }
    struct Libera {
        ~Libera() { emAndamento = false; }
    } libera;

    InteracaoNaInterface interacao(m_dm.interacao());
    JanelasNaInterface janelas(m_janelas);
    cte::MotorCTe motor = cte::motorDoDM(m_dm);
    // The parameters reach the components on the interface thread: their errors are dialogs.
    motor.carregaParametros = [this] {
        naInterface([this] { cte::ComponentesCTe::de(m_dm).AplicaParametros(false); });
    };
    const cte::RecursosCte recursos{m_dm, motor, interacao, janelas, m_integracoes};

    webservices::TFiscCTeServicos& servicos = cte::ComponentesCTe::de(m_dm).servicos();
    const auto statusAnterior = servicos.OnStatusChange;
    servicos.OnStatusChange = [this](webservices::TStatusFiscCTe status) { Q_EMIT statusMudou(textoStatus(status)); };

    TfrmStatusCte janelaStatus(m_janela);
    connect(this, &ExecutorCte::statusMudou, &janelaStatus, &TfrmStatusCte::mostraStatus);
    std::exception_ptr erro;
    QThread* trabalho = QThread::create([&] {
        try {
            acao(recursos);
        } catch (...) {
            erro = std::current_exception();
        }
    });
    connect(trabalho, &QThread::finished, &janelaStatus, &QDialog::accept);
    trabalho->start();
    janelaStatus.exec();
    trabalho->wait();
    delete trabalho;
    servicos.OnStatusChange = statusAnterior;

    if (erro) {
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            mostraErroCte(m_dm.interacao(), e);
        }
    }
    return true;
}

}  // namespace tarvo::ui
