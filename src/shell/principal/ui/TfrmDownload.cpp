/*
 * Runs a download window that fetches one file into the application folder and can extract it
 * there when it is a ".zip". "&Iniciar" builds a request and hands it to a single worker thread,
 * while a 100 ms timer polls the shared m_andamento counters to update the bar. The worker reports
 * its result through Sincroniza to aoTerminarDownload, and "Install" runs ExtraiPacote on the same
 * worker, ending in aoTerminarExtracao. The flags m_iniciado, m_transferindo, m_usadoParaCancelar
 * and m_instalado decide what each button does.
 */
#include "shell/principal/ui/TfrmDownload.h"

#include "shell/Interacao.h"
#include "shell/TListaMultiThread.h"
#include "shell/principal/ExtracaoPacote.h"
#include "shell/ui/FormatoExibicao.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

// Serves both as the window title and as the title of every error message box.
const QString kTitulo = QStringLiteral("Download Arquivo : ");

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QString momento()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

bool ehZip(const QString& nome)
{
    return nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

}  // namespace

TfrmDownload::TfrmDownload(Interacao& interacao, const QString& pastaAplicacao, QWidget* parent)
    : QDialog(parent),
      m_interacao(interacao),
      m_pasta(pastaAplicacao),
      m_status(new QLabel(QStringLiteral("Iniciando..."), this)),
      m_barra(new QProgressBar(this)),
      m_iniciar(botao(QStringLiteral("&Iniciar"), "btnIniciar", this)),
      m_cancelar(botao(QStringLiteral("Fechar"), "btnCancelar", this)),
      m_instalar(botao(QStringLiteral("Install"), "btnInstalar", this)),
      m_leiaMais(new QCheckBox(QStringLiteral("Leia mais"), this)),
      m_log(new QPlainTextEdit(this)),
      m_acompanha(new QTimer(this))
{
    // The log stays hidden until "Leia mais" is checked, and Install stays hidden until a ".zip"
    // finishes downloading. SetFixedSize makes the window resize itself when the log appears or
    // disappears.
    setWindowTitle(kTitulo);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_barra->setObjectName(QStringLiteral("barraProgresso"));
    m_barra->setRange(0, 100);
    m_barra->setValue(0);
    m_leiaMais->setObjectName(QStringLiteral("chkLeiaMais"));
    m_log->setObjectName(QStringLiteral("memoLog"));
    m_log->setReadOnly(true);
    m_log->setFixedHeight(105);
    m_log->setVisible(false);
    m_instalar->setVisible(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_leiaMais);
    botoes->addStretch();
    botoes->addWidget(m_iniciar);
    botoes->addWidget(m_instalar);
    botoes->addWidget(m_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_barra);
    layout->addLayout(botoes);
    layout->addWidget(m_log);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(480);

    connect(m_iniciar, &QPushButton::clicked, this, &TfrmDownload::iniciar);
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmDownload::cancelar);
    connect(m_instalar, &QPushButton::clicked, this, &TfrmDownload::instalar);
    connect(m_leiaMais, &QCheckBox::toggled, m_log, &QWidget::setVisible);
    m_acompanha->setInterval(100);
    connect(m_acompanha, &QTimer::timeout, this, &TfrmDownload::atualizaProgresso);
}

// Asks a running transfer to stop, then waits for the worker, because its lambdas capture this and
// must not outlive the window.
TfrmDownload::~TfrmDownload()
{
    m_andamento.cancelar = true;
    if (m_trabalho.joinable())
        m_trabalho.join();
}

void TfrmDownload::reject()
{
    // Escape or the close box also stops a running transfer. The join itself happens in the
    // destructor.
    m_andamento.cancelar = true;
    QDialog::reject();
}

QString TfrmDownload::arquivoBaixado() const
{
    return QDir(m_pasta).filePath(m_nomeArquivo);
}

void TfrmDownload::registra(const QString& texto)
{
    m_log->appendPlainText(texto);
}

void TfrmDownload::noTrabalhador(std::function<void()> trabalho)
{
    // A joinable std::thread must be joined before it is reassigned, or std::terminate is called.
    // This also keeps at most one job running at a time.
    if (m_trabalho.joinable())
        m_trabalho.join();
    m_trabalho = std::thread(std::move(trabalho));
}

void TfrmDownload::iniciar()
{
    if (transferindo())
        return;
    // A completed and installed package is not fetched again, and the user only gets a notice.
    if (m_barra->value() == m_barra->maximum() && m_instalado) {
        m_interacao.ExibeMensagem(QStringLiteral("Já instalada extensão"), QStringLiteral("Aviso !"),
                                  QStringLiteral("INFO"));
        return;
    }
    m_nomeArquivo = NomeArquivoDownload(m_url);
    // Resets the state of any earlier run so that Cancel and Install start fresh for this file.
    m_andamento.cancelar = false;
    m_usadoParaCancelar = false;
    m_instalado = false;
    m_instalar->setVisible(false);
    m_barra->setValue(0);
    registra(QStringLiteral("Arquivo(s) a ser baixando : "));
    registra(m_mensagem);
    registra(QStringLiteral(" * ") + m_nomeArquivo);

    m_iniciado = true;
    m_transferindo = true;
    m_iniciar->setEnabled(false);
    m_cancelar->setText(QStringLiteral("&Cancelar"));
    m_acompanha->start();
    // The request is copied into the lambda, so the worker never reads the window's strings while
    // the UI thread might change them.
    const PedidoDownload pedido{m_url, arquivoBaixado(), m_arquivoCA};
    noTrabalhador([this, pedido] {
        const ResultadoDownload resultado = BaixaArquivo(pedido, m_andamento);
        Sincroniza(this, [this, resultado] { aoTerminarDownload(resultado); });
    });
}

void TfrmDownload::atualizaProgresso()
{
    const qint64 recebidos = m_andamento.recebidos;
    const qint64 total = m_andamento.total;
    // Divides in 64 bits and caps at 100; for example 512 of 2048 bytes gives 25. An unknown total
    // (0) keeps the bar at 0.
    const int percentual = total > 0 ? int(qMin<qint64>(100, recebidos * 100 / total)) : 0;
    m_barra->setValue(percentual);
    m_status->setText(QStringLiteral("Baixando ... ") + localeBrasil().toString(recebidos / 1024.0 / 1024.0, 'f', 3) +
                      QStringLiteral(" KBs"));
    setWindowTitle(QStringLiteral("Download em ... %1%").arg(percentual));
}

void TfrmDownload::aoTerminarDownload(const ResultadoDownload& resultado)
{
    m_acompanha->stop();
    m_transferindo = false;
    m_iniciar->setEnabled(true);
    switch (resultado.fim) {
        case ResultadoDownload::Concluido:
            // Shows the final counters, then forces the bar to 100 even when the total was never
            // known.
            atualizaProgresso();
            m_barra->setValue(m_barra->maximum());
            setWindowTitle(QStringLiteral("Finalizado ..."));
            m_status->setText(QStringLiteral("Download Finalizado ..."));
            registra(QStringLiteral("Download concluido, clique em install para instalar arquivos baixados"));
            m_leiaMais->setChecked(true);
            m_instalar->setVisible(ehZip(m_nomeArquivo));
            break;
        case ResultadoDownload::Cancelado:
            registra(QStringLiteral("Processo cancelado pelo usuário !"));
            registra(momento() + QStringLiteral(" Arquivo Deletado."));
            break;
        case ResultadoDownload::Falhou:
            m_interacao.ExibeMensagem(resultado.erro, kTitulo, QStringLiteral("ERRO"));
            break;
    }
}

// The same button closes the window before any start, and again after it has been used once to
// cancel.
void TfrmDownload::cancelar()
{
    if (!m_iniciado || m_usadoParaCancelar) {
        close();
        return;
    }
    m_usadoParaCancelar = true;
    m_cancelar->setText(QStringLiteral("Fechar"));
    m_instalar->setVisible(false);
    // While the transfer runs, the worker sees the flag, removes the partial file and ends as
    // Cancelado.
    if (transferindo()) {
        // The transfer stops at its next block and deletes the file itself.
        m_andamento.cancelar = true;
        return;
    }
    // After a finished download, cancelling deletes the file from the UI thread instead.
    if (QFile::remove(arquivoBaixado()))
        registra(momento() + QStringLiteral(" Arquivo Deletado."));
}

void TfrmDownload::instalar()
{
    if (m_instalado) {
        m_interacao.ExibeMensagem(QStringLiteral("Já instalada extensão"), QStringLiteral("Aviso !"),
                                  QStringLiteral("INFO"));
        return;
    }
    // A file that is not a ".zip" needs no extraction, so it only counts as installed.
    if (!ehZip(m_nomeArquivo)) {
        m_instalado = true;
        return;
    }
    // For "pacote.zip" this creates the folder "pacote" under m_pasta before extraction starts.
    QDir(m_pasta).mkpath(QFileInfo(m_nomeArquivo).completeBaseName());
    m_status->setText(QStringLiteral("Descompactando..."));
    m_instalar->setEnabled(false);
    m_iniciar->setEnabled(false);
    const QString arquivo = arquivoBaixado();
    const QString pasta = m_pasta;
    noTrabalhador([this, arquivo, pasta] {
        // The per-file progress callback runs on the worker, so each label update is passed back
        // through Sincroniza.
        const QString erro = ExtraiPacote(arquivo, pasta, [this](int n, int total) {
            Sincroniza(this, [this, n, total] {
                m_status->setText(QStringLiteral("Extraindo : %1 de %2 arquivos").arg(n).arg(total));
            });
        });
        Sincroniza(this, [this, erro] { aoTerminarExtracao(erro); });
    });
}

void TfrmDownload::aoTerminarExtracao(const QString& erro)
{
    m_instalar->setEnabled(true);
    m_iniciar->setEnabled(true);
    // An empty string means success; then accept() closes the dialog with instalado() returning
    // true.
    if (!erro.isEmpty()) {
        m_interacao.ExibeMensagem(erro, kTitulo, QStringLiteral("ERRO"));
        return;
    }
    m_instalado = true;
    accept();
}

}  // namespace tarvo::ui
