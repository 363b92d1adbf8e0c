/*
 * Modal CNPJ lookup window. Each show requested by the program (not a spontaneous one) clears the
 * previous result and fetches a captcha image, and a click on the image fetches another. The
 * captcha download and the query both run as jobs on the shared worker list, each holding a copy
 * of the shared ConsultaCnpjReceita pointer and a QPointer to the window. Results and
 * ErroConsultaReceita messages come back through naJanela. The busy bar and status label are
 * driven by ocupado, falhou and mostraCaptcha. Confirmar is disabled while a job runs and enabled
 * again when an image loads or a query fails. A successful query stores the company data in
 * m_dados and accepts the dialog, and LocalizarReceita returns those data.
 */
#include "registers/ui/TfrmBuscaCNPJ.h"

#include "registers/ConsultaReceita.h"
#include "shell/DM.h"
#include "shell/TListaMultiThread.h"
#include "shell/ui/EntradaMaiuscula.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
// Runs `acao` on the UI thread when the window still exists by then; the worker never looks at
// the window itself.
void naJanela(const QPointer<TfrmBuscaCNPJ>& janela, std::function<void(TfrmBuscaCNPJ&)> acao)
{
    // The QPointer is copied into the closure and tested only when the closure runs. A window that
    // was destroyed while the worker was busy therefore turns the result into a no-op, not a call
    // on a dead object.
    Sincroniza(QCoreApplication::instance(), [janela, acao = std::move(acao)] {
        if (janela)
            acao(*janela);
    });
}
}  // namespace

// m_consulta is a shared_ptr, so each worker job keeps the query object alive through its own copy
// even if the window is destroyed first.
TfrmBuscaCNPJ::TfrmBuscaCNPJ(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_trabalhadores(trabalhadores),
      m_consulta(std::make_shared<ConsultaCnpjReceita>(ConsultaCnpjReceita::UrlConfigurada(dm))),
      m_cnpj(new QLineEdit(this)),
      m_captcha(new QLabel(this)),
      m_textoCaptcha(new QLineEdit(this)),
      m_barra(new QProgressBar(this)),
      m_status(new QLabel(this)),
      m_confirmar(new QPushButton(QStringLiteral("Confirmar"), this))
{
    setObjectName(QStringLiteral("frmBuscaCNPJ"));
    setWindowTitle(QStringLiteral("Busca CNPJ"));
    m_cnpj->setObjectName(QStringLiteral("edtCNPJ"));
    // A CNPJ may carry capital letters in its first twelve positions.
    m_cnpj->setInputMask(QStringLiteral(">NN.NNN.NNN/NNNN-99;_"));
    m_captcha->setObjectName(QStringLiteral("imgCaptcha"));
    m_captcha->setToolTip(QStringLiteral("Clique Para Atualizar"));
    m_captcha->setMinimumSize(180, 50);
    // The window filters the label's events, so eventFilter can turn a mouse release on the image
    // into a new captcha.
    m_captcha->installEventFilter(this);
    m_textoCaptcha->setObjectName(QStringLiteral("edtCaptcha"));
    emMaiusculas(m_textoCaptcha);
    m_barra->setObjectName(QStringLiteral("barraOcupado"));
    // A range of 0..0 makes QProgressBar show a busy indicator instead of a percentage. The bar
    // stays hidden until ocupado.
    m_barra->setRange(0, 0);
    m_barra->hide();
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->hide();
    m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // Disabled until a captcha image has loaded. Confirmar also checks this flag, so Enter in the
    // captcha box cannot start a query before then or while one is running.
    m_confirmar->setEnabled(false);
    // Not auto-default, so Enter in a field does not press the button through the dialog. Enter in
    // the captcha box reaches Confirmar through returnPressed instead.
    m_confirmar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("CNPJ"), m_cnpj);
    campos->addRow(m_captcha);
    campos->addRow(QStringLiteral("Código ao Lado"), m_textoCaptcha);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(m_barra);
    layout->addWidget(m_status);
    layout->addWidget(m_confirmar);

    connect(m_confirmar, &QPushButton::clicked, this, &TfrmBuscaCNPJ::Confirmar);
    connect(m_textoCaptcha, &QLineEdit::returnPressed, this, &TfrmBuscaCNPJ::Confirmar);
}

TfrmBuscaCNPJ::~TfrmBuscaCNPJ() = default;

// The dialog lives on the stack and runs modally. Any ending other than Accepted, such as Escape
// or closing the window, returns a default-constructed TDadosEmpresa.
TDadosEmpresa TfrmBuscaCNPJ::LocalizarReceita(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent)
{
    TfrmBuscaCNPJ janela(dm, trabalhadores, parent);
    if (janela.exec() != QDialog::Accepted)
        return {};
    return janela.dados();
}

void TfrmBuscaCNPJ::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, for example restoring from minimized. Only a
    // show requested by the program resets the form, so un-minimizing neither discards the result
    // nor reloads the captcha.
    if (evento->spontaneous())
        return;
    m_cnpj->setFocus();
    m_dados = {};
    CarregaCaptcha();
}

bool TfrmBuscaCNPJ::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only a mouse release on the captcha label reloads. The event is still passed on to QDialog,
    // so the label handles it as usual.
    if (objeto == m_captcha && evento->type() == QEvent::MouseButtonRelease)
        CarregaCaptcha();
    return QDialog::eventFilter(objeto, evento);
}

void TfrmBuscaCNPJ::ocupado(const QString& texto)
{
    m_barra->show();
    m_status->setText(texto);
    m_status->show();
}

void TfrmBuscaCNPJ::falhou(const QString& texto, const QString& motivo)
{
    m_barra->hide();
    m_status->setText(texto);
    m_status->setToolTip(motivo);
    m_status->show();
}

void TfrmBuscaCNPJ::mostraCaptcha(const QByteArray& imagem)
{
    QPixmap figura;
    // Data that does not decode as PNG leaves the old picture and the disabled button in place and
    // shows the failure.
    if (!figura.loadFromData(imagem, "PNG")) {
        falhou(QStringLiteral("Erro ao Carregar Captcha..."), QStringLiteral("Imagem inválida"));
        return;
    }
    m_barra->hide();
    m_status->hide();
    m_captcha->setPixmap(figura);
    m_confirmar->setEnabled(true);
}

void TfrmBuscaCNPJ::concluido(const ResultadoReceita& resultado)
{
    // If DadosDaEmpresa throws on the result, the error is reported like a failed query. That path
    // also re-enables Confirmar for another try.
    try {
        m_dados = DadosDaEmpresa(m_dm, resultado);
    } catch (const std::exception& erro) {
        falhouConsulta(QString::fromUtf8(erro.what()));
        return;
    }
    m_barra->hide();
    m_status->setText(QStringLiteral("Consulta Concluida..."));
    // The 200 ms delay lets the completion text be seen before accept closes the dialog and exec
    // returns in LocalizarReceita.
    QTimer::singleShot(200, this, &QDialog::accept);
}

void TfrmBuscaCNPJ::falhouConsulta(const QString& motivo)
{
    falhou(QStringLiteral("Erro ao Consultar..."), motivo);
    m_confirmar->setEnabled(true);
}

void TfrmBuscaCNPJ::CarregaCaptcha()
{
    // Disabled first, so a query cannot be sent with the text of a captcha that is being replaced.
    m_confirmar->setEnabled(false);
    ocupado(QStringLiteral("Carregando Captcha..."));
    const QPointer<TfrmBuscaCNPJ> janela(this);
    // The job captures the QPointer and its own copy of the query object, never `this`, so it can
    // outlive the window. Only ErroConsultaReceita is caught in this lambda.
    m_trabalhadores.Start({[janela, consulta = m_consulta] {
        try {
            const QByteArray imagem = consulta->Captcha();
            naJanela(janela, [imagem](TfrmBuscaCNPJ& j) { j.mostraCaptcha(imagem); });
        } catch (const ErroConsultaReceita& erro) {
            naJanela(janela, [motivo = erro.mensagem()](TfrmBuscaCNPJ& j) {
                j.falhou(QStringLiteral("Erro ao Carregar Captcha..."), motivo);
            });
        }
    }});
}

void TfrmBuscaCNPJ::Confirmar()
{
    const QString captcha = m_textoCaptcha->text().trimmed();
    // An empty captcha does nothing. The enabled check stops a second query while one runs and a
    // query before any image has loaded; the check matters because Enter in the captcha box
    // arrives here without going through the button.
    if (captcha.isEmpty() || !m_confirmar->isEnabled())
        return;
    m_confirmar->setEnabled(false);
    ocupado(QStringLiteral("Buscando Dados na Receita..."));
    const QPointer<TfrmBuscaCNPJ> janela(this);
    // The CNPJ and captcha text are copied on the UI thread when the job is built, so the worker
    // never reads the widgets.
    m_trabalhadores.Start({[janela, consulta = m_consulta, cnpj = m_cnpj->text(), captcha] {
        try {
            const ResultadoReceita resultado = consulta->Consulta(cnpj, captcha);
            naJanela(janela, [resultado](TfrmBuscaCNPJ& j) { j.concluido(resultado); });
        } catch (const ErroConsultaReceita& erro) {
            naJanela(janela, [motivo = erro.mensagem()](TfrmBuscaCNPJ& j) { j.falhouConsulta(motivo); });
        }
    }});
}

}  // namespace tarvo::ui
