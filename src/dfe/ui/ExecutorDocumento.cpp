/*
 * Runs a workflow on a worker thread while a modal status dialog keeps the interface thread's
 * event loop going. Afterwards it shows the workflow's error, if any, on the interface thread.
 */
#include "dfe/ui/ExecutorDocumento.h"

#include "dfe/ui/TfrmStatusDocumento.h"
#include "engine/comum/ErroFiscal.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Interacao.h"

#include <QThread>
#include <atomic>

namespace tarvo::ui {

namespace {

// Set by the running executa and cleared by the destructor of Libera on every exit path.
std::atomic_bool emAndamento{false};

QString mensagemDe(const std::exception& erro)
{
    // Fiscal errors carry their own message; other exceptions fall back to what(), read as UTF-8.
    if (const auto* fiscal = dynamic_cast<const EFiscException*>(&erro))
        return fiscal->mensagem();
    return QString::fromUtf8(erro.what());
}

}  // namespace

void mostraErroDocumento(Interacao& interacao, const std::exception& erro, const QString& titulo)
{
    if (dynamic_cast<const AbortoSilencioso*>(&erro))
        return;
    interacao.ExibeMensagem(mensagemDe(erro), titulo, QStringLiteral("ERRO"));
}

ExecutorDocumento::ExecutorDocumento(Interacao& interacao, QWidget* janela, QString titulo)
    : m_interacao(interacao), m_janela(janela), m_titulo(std::move(titulo))
{
}

bool ExecutorDocumento::executa(const std::function<void()>& acao)
{
    // exchange returns the old value, so the test and the set are one step even across threads.
    if (emAndamento.exchange(true)) {
        m_interacao.ExibeMensagem(QStringLiteral("Aguarde o término da operação em andamento."), m_titulo,
                                  QStringLiteral("INFO"));
        return false;
    }
    struct Libera {
        ~Libera() { emAndamento = false; }
    } libera;

    TfrmStatusDocumento janelaStatus(m_janela);
    connect(this, &ExecutorDocumento::statusMudou, &janelaStatus, &TfrmStatusDocumento::mostraStatus);
    std::exception_ptr erro;
    QThread* trabalho = QThread::create([&] {
        try {
            acao();
        } catch (...) {
            erro = std::current_exception();
        }
    });
    // finished is emitted on the worker thread, so this becomes a queued call run by the loop of
    // exec; a workflow that ends before exec starts still closes the dialog.
    connect(trabalho, &QThread::finished, &janelaStatus, &QDialog::accept);
    trabalho->start();
    janelaStatus.exec();
    trabalho->wait();
    delete trabalho;

    if (erro) {
        try {
            // Rethrown here so that the message is shown on the interface thread after the worker
            // is gone.
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            mostraErroDocumento(m_interacao, e, m_titulo);
        }
    }
    return true;
}

}  // namespace tarvo::ui
