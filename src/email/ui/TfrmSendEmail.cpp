/*
 * Shows a modal message window filled by EnvioEmail::prepara, and hands EnvioEmail::envia whatever
 * the operator left in it. The window keeps no mail state of its own. Recipient, subject, body,
 * attachment list and PDF choice are read back from the widgets when sending. Both calls run under
 * executaProtegido, so failures are shown under the "Email CTe" title instead of escaping.
 */
#include "email/ui/TfrmSendEmail.h"

#include "email/ui/EnvioEmailJanelas.h"
#include "shell/DM.h"
#include "shell/ui/TextoErro.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString kTitulo = QStringLiteral("Email CTe");
}

// m_externo precedes m_envio in the class, so it already exists when m_envio takes the reference
// to it.
TfrmSendEmail::TfrmSendEmail(TDM& dm, const QString& destinatario, const QStringList& anexos, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_externo(criaEnvioExterno(dm, this)), m_envio(dm, *m_externo)
{
    setObjectName(QStringLiteral("frmSendEmail"));
    setWindowTitle(QStringLiteral("Envio de Email"));
    ligaEventosEmail(dm);
    montaTela();
    // If prepara throws, the fields stay empty and the window still opens for the operator to
    // fill.
    executaProtegido(m_dm.interacao(), kTitulo, [&] {
        const email::EmailDocumentos email = m_envio.prepara(destinatario, anexos);
        m_para->setText(email.para);
        m_assunto->setText(email.assunto);
        m_mensagem->setPlainText(email.mensagem);
        m_anexos->addItems(email.anexos);
    });
}

TfrmSendEmail::~TfrmSendEmail() = default;

void TfrmSendEmail::EnviarEmail(TDM& dm, const QString& destinatario, const QStringList& anexos, QWidget* parent)
{
    TfrmSendEmail janela(dm, destinatario, anexos, parent);
    janela.exec();
}

void TfrmSendEmail::montaTela()
{
    m_para = new QLineEdit(this);
    m_para->setObjectName(QStringLiteral("edtPara"));
    m_assunto = new QLineEdit(this);
    m_assunto->setObjectName(QStringLiteral("edtAssunto"));
    m_mensagem = new QPlainTextEdit(this);
    m_mensagem->setObjectName(QStringLiteral("edtMen"));
    m_anexos = new QListWidget(this);
    m_anexos->setObjectName(QStringLiteral("cxFiles"));

    auto* pdfs = new QGroupBox(QStringLiteral(" Enviar PDFs "), this);
    pdfs->setObjectName(QStringLiteral("rgPDF"));
    m_enviarPdfs = new QRadioButton(QStringLiteral("Sim"), pdfs);
    m_enviarPdfs->setObjectName(QStringLiteral("rbPdfSim"));
    // PDFs are sent unless the operator picks Não; the two buttons exclude each other because they
    // share the group box as parent.
    m_enviarPdfs->setChecked(true);
    auto* semPdfs = new QRadioButton(QStringLiteral("Não"), pdfs);
    semPdfs->setObjectName(QStringLiteral("rbPdfNao"));
    auto* opcoes = new QHBoxLayout(pdfs);
    opcoes->addWidget(m_enviarPdfs);
    opcoes->addWidget(semPdfs);

    auto* enviar = new QPushButton(QStringLiteral("Enviar Email"), this);
    enviar->setObjectName(QStringLiteral("btnEnviar"));
    enviar->setAutoDefault(false);
    connect(enviar, &QPushButton::clicked, this, &TfrmSendEmail::enviar);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Enviar para :"), m_para);
    campos->addRow(QStringLiteral("Assunto :"), m_assunto);
    campos->addRow(QStringLiteral("Mensagem :"), m_mensagem);
    campos->addRow(QStringLiteral("Anexos :"), m_anexos);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(pdfs);
    rodape->addStretch();
    rodape->addWidget(enviar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(rodape);
}

void TfrmSendEmail::enviar()
{
    email::EmailDocumentos email;
    email.para = m_para->text();
    email.assunto = m_assunto->text();
    email.mensagem = m_mensagem->toPlainText();
    // Attachments are taken in the order the list shows them; only prepara fills the list.
    for (int i = 0; i < m_anexos->count(); ++i)
        email.anexos << m_anexos->item(i)->text();
    email.enviarPdfs = m_enviarPdfs->isChecked();
    // The window stays open after sending, whether or not envia succeeds.
    executaProtegido(m_dm.interacao(), kTitulo, [&] { m_envio.envia(email); });
}

}  // namespace tarvo::ui
