/*
 * Dialog for the XML backup. It gathers month, year, destination folder and the document and file
 * kinds, and opcoes() turns them into the options BackupXml receives, both for generating the
 * backup and for preparing an e-mail. The e-mail goes out through TfrmSendEmail, whose fields are
 * found by object name and filled before it opens. The recipient left in it afterwards is handed
 * back to BackupXml.
 */
#include "backup/ui/TfrmBackupXml.h"

#include "email/ui/TfrmSendEmail.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmBackupXml::TfrmBackupXml(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm), m_backup(dm)
{
    setObjectName(QStringLiteral("frmBackupXml"));
    setWindowTitle(QStringLiteral("Backup XML"));
    montaTela();
    const QDate hoje = QDate::currentDate();
    m_mes->addItems(backup::BackupXml::Meses());
    // The month list starts at January as index 0, so May (month 5) selects index 4; opcoes() adds
    // the 1 back.
    m_mes->setCurrentIndex(hoje.month() - 1);
    for (int ano = 2015; ano <= 2500; ++ano)
        m_ano->addItem(QString::number(ano));
    // Years run from 2015 to 2500. On this non-editable combo, a current year outside that range
    // matches no item and leaves 2015 selected.
    m_ano->setCurrentText(QString::number(hoje.year()));
    m_destino->setText(QDir::toNativeSeparators(m_backup.PastaPadrao()));
}

void TfrmBackupXml::montaTela()
{
    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("cbMes"));
    m_ano = new QComboBox(this);
    m_ano->setObjectName(QStringLiteral("cbAno"));
    m_destino = new QLineEdit(this);
    m_destino->setObjectName(QStringLiteral("edtSalvarEm"));
    // Read-only, so only the folder chooser changes the destination.
    m_destino->setReadOnly(true);
    m_destino->setMinimumWidth(360);
    auto* escolher = new QPushButton(QStringLiteral("..."), this);
    escolher->setObjectName(QStringLiteral("btnPasta"));
    escolher->setAutoDefault(false);
    connect(escolher, &QPushButton::clicked, this, &TfrmBackupXml::escolhePasta);
    auto* linhaDestino = new QHBoxLayout;
    linhaDestino->addWidget(m_destino, 1);
    linhaDestino->addWidget(escolher);

    auto* documentos = new QGroupBox(QStringLiteral("Documentos"), this);
    m_cte = new QCheckBox(QStringLiteral("CTe / CTe-OS"), documentos);
    m_cte->setObjectName(QStringLiteral("chkCte"));
    m_mdfe = new QCheckBox(QStringLiteral("MDFe"), documentos);
    m_mdfe->setObjectName(QStringLiteral("chkMdfe"));
    auto* layoutDocumentos = new QVBoxLayout(documentos);
    layoutDocumentos->addWidget(m_cte);
    layoutDocumentos->addWidget(m_mdfe);
    auto* arquivos = new QGroupBox(QStringLiteral("Arquivos"), this);
    m_xml = new QCheckBox(QStringLiteral("Arquivo XML"), arquivos);
    m_xml->setObjectName(QStringLiteral("chkXml"));
    m_pdf = new QCheckBox(QStringLiteral("Arquivo PDF"), arquivos);
    m_pdf->setObjectName(QStringLiteral("chkPdf"));
    auto* layoutArquivos = new QVBoxLayout(arquivos);
    layoutArquivos->addWidget(m_xml);
    layoutArquivos->addWidget(m_pdf);
    // All four kinds start checked, so by default every document goes out in both XML and PDF.
    for (QCheckBox* caixa : {m_cte, m_mdfe, m_xml, m_pdf})
        caixa->setChecked(true);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(documentos);
    tipos->addWidget(arquivos);

    m_aguarde = new QLabel(QStringLiteral("Aguarde... Gerando Backup."), this);
    m_aguarde->setObjectName(QStringLiteral("pnlAguarde"));
    m_aguarde->hide();

    auto* gerar = new QPushButton(QStringLiteral("Gerar Backup"), this);
    gerar->setObjectName(QStringLiteral("btnGerar"));
    gerar->setAutoDefault(false);
    connect(gerar, &QPushButton::clicked, this, &TfrmBackupXml::GerarBackup);
    auto* email = new QPushButton(QStringLiteral("Enviar Email"), this);
    email->setObjectName(QStringLiteral("btnEmail"));
    email->setAutoDefault(false);
    connect(email, &QPushButton::clicked, this, &TfrmBackupXml::EnviarEmail);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(email);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Mês"), m_mes);
    campos->addRow(QStringLiteral("Ano"), m_ano);
    campos->addRow(QStringLiteral("Salvar em"), linhaDestino);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(tipos);
    layout->addWidget(m_aguarde);
    layout->addLayout(botoes);
}

void TfrmBackupXml::escolhePasta()
{
    const QString escolhida = m_dm.interacao().EscolhePasta(QStringLiteral("Selecione a pasta"), m_destino->text());
    // A cancelled choice leaves the destination as it was.
    if (!escolhida.isEmpty())
        m_destino->setText(QDir::toNativeSeparators(escolhida));
}

backup::OpcoesBackupXml TfrmBackupXml::opcoes() const
{
    backup::OpcoesBackupXml o;
    // The year is read from the chosen text, so "2024" gives 2024.
    o.ano = m_ano->currentText().toInt();
    o.mes = m_mes->currentIndex() + 1;
    o.cte = m_cte->isChecked();
    o.mdfe = m_mdfe->isChecked();
    o.xml = m_xml->isChecked();
    o.pdf = m_pdf->isChecked();
    o.destino = QDir::fromNativeSeparators(m_destino->text().trimmed());
    return o;
}

void TfrmBackupXml::GerarBackup()
{
    m_aguarde->show();
    // Lets the waiting label paint before GerarBackup blocks the thread; the label hides again
    // when it returns.
    QCoreApplication::processEvents();
    m_backup.GerarBackup(opcoes());
    m_aguarde->hide();
}

// The mail dialog in its remember-recipient mode: the recipient it closes with is kept.
void TfrmBackupXml::EnviarEmail()
{
    const std::optional<backup::EmailBackupXml> email = m_backup.PreparaEmail(opcoes());
    // When no e-mail could be prepared, no mail dialog opens.
    if (!email)
        return;
    TfrmSendEmail janela(m_dm, email->para, email->anexos, this);
    // The recipient field is looked up before exec so its text can still be read after the dialog
    // closes; subject and message are filled only where their fields exist.
    auto* para = janela.findChild<QLineEdit*>(QStringLiteral("edtPara"));
    if (auto* assunto = janela.findChild<QLineEdit*>(QStringLiteral("edtAssunto")))
        assunto->setText(email->assunto);
    if (auto* mensagem = janela.findChild<QPlainTextEdit*>(QStringLiteral("edtMen")))
        mensagem->setPlainText(email->mensagem);
    janela.exec();
    // exec's result is ignored, so the recipient is kept whether the dialog was sent or cancelled;
    // nothing is kept when no edtPara field was found.
    if (para)
        m_backup.LembraDestinatario(para->text());
}

}  // namespace tarvo::ui
