/*
 * The dialog asks for a period, runs the generation on the GUI thread and acts as its
 * ProgressoSped. status() and passo() pump the event loop so the label and bar repaint during the
 * long call. The button is disabled during the call, so a click handled during those pumps cannot
 * start a second run. On success the folder holding the file is opened.
 */
#include "exportacao/sped/ui/TfrmGeraSped.h"

#include "shell/Contexto.h"
#include "shell/principal/menu/RegistroModulos.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::sped {

namespace {

// The window is repainted every this many documents, not after each one.
constexpr int passosPorPintura = 500;

QDateEdit* editorData(const QString& nome, const QDate& data, QWidget* pai)
{
    auto* editor = new QDateEdit(data, pai);
    editor->setObjectName(nome);
    editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor->setCalendarPopup(true);
    return editor;
}

}  // namespace

TfrmGeraSped::TfrmGeraSped(TDM& dm, int codEmpresa, QWidget* pai)
    : QDialog(pai),
      m_interacao(this),
      m_sped(dm, m_interacao, codEmpresa),
      m_abrePasta([](const QUrl& pasta) { QDesktopServices::openUrl(pasta); })
{
    setObjectName(QStringLiteral("frmGeraSped"));
    setWindowTitle(QStringLiteral("Geração de Sped"));
    const QDate hoje = QDate::currentDate();
    // The default period is the current month, from its first day to its last.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtIni = editorData(QStringLiteral("edtIni"), inicio, this);
    edtFim = editorData(QStringLiteral("edtFim"), inicio.addMonths(1).addDays(-1), this);
    btnGeraSpedEFD = new QPushButton(QStringLiteral("SPED Fiscal"), this);
    btnGeraSpedEFD->setObjectName(QStringLiteral("btnGeraSpedEFD"));
    btnGeraSpedEFD->setDefault(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pgStatus = new QProgressBar(this);
    pgStatus->setObjectName(QStringLiteral("pgStatus"));
    pgStatus->setValue(0);

    auto* datas = new QFormLayout;
    datas->addRow(QStringLiteral("Data Inicial"), edtIni);
    datas->addRow(QStringLiteral("Data Final"), edtFim);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(datas);
    layout->addWidget(btnGeraSpedEFD);
    layout->addWidget(lblStatus);
    layout->addWidget(pgStatus);
    resize(420, sizeHint().height());

    connect(btnGeraSpedEFD, &QPushButton::clicked, this, &TfrmGeraSped::gera);
}

void TfrmGeraSped::gera()
{
    btnGeraSpedEFD->setEnabled(false);
    pgStatus->setValue(0);
    // Blocks until the file is written or refused; any message has already been shown by the
    // generator.
    const QString arquivo = m_sped.GerarSpedFiscal({edtIni->date(), edtFim->date()}, {}, this);
    btnGeraSpedEFD->setEnabled(true);
    if (arquivo.isEmpty()) {
        // An empty path means refusal or failure. Only the label is cleared; the bar stays where
        // it stopped.
        lblStatus->clear();
        return;
    }
    m_ultimoArquivo = arquivo;
    // Filled explicitly for runs with no documents, where maximo(0) set a range of 1 that passo()
    // never reaches.
    pgStatus->setValue(pgStatus->maximum());
    lblStatus->setText(QStringLiteral("Concluido... %1").arg(QFileInfo(arquivo).fileName()));
    m_abrePasta(QUrl::fromLocalFile(QFileInfo(arquivo).absolutePath()));
}

void TfrmGeraSped::status(const QString& texto)
{
    lblStatus->setText(texto);
    QApplication::processEvents();
}

void TfrmGeraSped::maximo(int passos)
{
    // At least 1, so an empty period still gets a usable range.
    pgStatus->setRange(0, qMax(passos, 1));
    pgStatus->setValue(0);
}

void TfrmGeraSped::passo(int feitos)
{
    // Only every 500th step and the last one repaint; e.g. with 1200 documents, steps 500, 1000
    // and 1200.
    if (feitos % passosPorPintura != 0 && feitos != pgStatus->maximum())
        return;
    pgStatus->setValue(feitos);
    QApplication::processEvents();
}

void AbreGeracaoSped(TDM& dm, QWidget* pai)
{
    // exec() runs the dialog modally and returns when it closes; the company code is taken from
    // contexto().
    TfrmGeraSped janela(dm, contexto().vCodEmpresa, pai);
    janela.exec();
}

}  // namespace tarvo::sped

namespace tarvo::ui {

void registraModuloSped(RegistroModulos& r)
{
    TDM& dm = r.dm();
    // The itemSped menu entry opens the dialog with the registry's data module and its window as
    // parent.
    r.liga(QStringLiteral("itemSped"), [&r, &dm] { sped::AbreGeracaoSped(dm, r.janela()); });
}

}  // namespace tarvo::ui
