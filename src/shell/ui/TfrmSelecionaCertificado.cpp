/*
 * Fills a grid from CarregarSelecaoCertificados each time the window is shown and hides the rows
 * whose holder does not contain the search text. "Selecionar" or a double click stores the serial
 * of the current visible row and whether its store column names the device store. Importing a
 * certificate file goes into the repository and reloads the grid. Importing a chain writes to the
 * bundle set by defineArquivoCadeia, or to CadeiaInstalacao() when none was set. Messages, file
 * choice and password prompts all go through Interacao, and EFiscException errors are shown there
 * instead of propagating.
 */
#include "shell/ui/TfrmSelecionaCertificado.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "engine/seguranca/SelecaoCertificados.h"
#include "shell/Interacao.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString kTitulo = QStringLiteral("Seleção de  Certificiado Digital");

// One grid column: its header and its width, measured in average character widths of the dialog's
// font.
struct Coluna {
    const char* titulo;
    int largura;  // in characters
};
constexpr Coluna kColunas[] = {
    {"Empresa", 45}, {"Número de série", 20}, {"Vencimento", 19}, {"Status", 10}, {"Repositório", 14}};
// Index in kColunas of the store column, which selecionar compares with the device store name.
constexpr int kColunaRepositorio = 4;
}  // namespace

TfrmSelecionaCertificado::TfrmSelecionaCertificado(seguranca::RepositorioCertificados& repositorio,
                                                   Interacao& interacao, QWidget* parent, QString moduloPkcs11)
    : QDialog(parent), m_repositorio(repositorio), m_interacao(interacao), m_moduloPkcs11(std::move(moduloPkcs11))
{
    setObjectName(QStringLiteral("TfrmSelecionaCertificado"));
    setWindowTitle(kTitulo);

    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    // With this filter, Esc in the search box clears the filter instead of closing the dialog.
    edtLocalizar->installEventFilter(this);

    gradeCertificados = new QTableWidget(0, int(std::size(kColunas)), this);
    gradeCertificados->setObjectName(QStringLiteral("gradeCertificados"));
    gradeCertificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeCertificados->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeCertificados->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeCertificados->verticalHeader()->hide();
    // Column widths and the window width scale with the font, so a 45-character column is 45 times
    // this width.
    const int caractere = fontMetrics().averageCharWidth();
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        gradeCertificados->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromUtf8(kColunas[i].titulo)));
        gradeCertificados->setColumnWidth(i, kColunas[i].largura * caractere);
    }
    // Parented to the grid and added to its actions, so a right click on the grid offers it as a
    // context menu.
    auto* copiar = new QAction(QStringLiteral("Copiar o Número Serial do Certificado Digital"), gradeCertificados);
    copiar->setObjectName(QStringLiteral("acaoCopiarSerial"));
    gradeCertificados->setContextMenuPolicy(Qt::ActionsContextMenu);
    gradeCertificados->addAction(copiar);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar/Fechar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnImportar = new QPushButton(QStringLiteral("Importar certificado"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    // Turning off auto-default on every button leaves the dialog without a default button, so
    // Enter in the search box presses none of them.
    btnSelecionar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    btnImportar->setAutoDefault(false);
    btnImportarCadeia = new QPushButton(QStringLiteral("Importar cadeia"), this);
    btnImportarCadeia->setObjectName(QStringLiteral("btnImportarCadeia"));
    btnImportarCadeia->setToolTip(
        QStringLiteral("Instala a cadeia de certificados das autoridades fiscais (ICP-Brasil): arquivos .cer, .crt, "
                       ".p7b ou .zip como a autoridade publica"));
    btnImportarCadeia->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnImportarCadeia);
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Certificados Digitais instalados no computador"), this));
    layout->addWidget(gradeCertificados);
    layout->addWidget(new QLabel(QStringLiteral("Localizar certificado cigital pela Empresa"), this));
    layout->addWidget(edtLocalizar);
    layout->addLayout(botoes);
    // About 100 characters wide, close to the 108 that the column widths add up to, and 400 pixels
    // high.
    resize(100 * caractere, 400);

    connect(edtLocalizar, &QLineEdit::textChanged, this, &TfrmSelecionaCertificado::aplicaFiltro);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmSelecionaCertificado::selecionar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmSelecionaCertificado::cancelar);
    connect(btnImportar, &QPushButton::clicked, this, &TfrmSelecionaCertificado::importar);
    connect(btnImportarCadeia, &QPushButton::clicked, this, &TfrmSelecionaCertificado::importarCadeia);
    // A double click on any cell selects just as the button does; the cell's row and column are
    // not used.
    connect(gradeCertificados, &QTableWidget::cellDoubleClicked, this, &TfrmSelecionaCertificado::selecionar);
    connect(copiar, &QAction::triggered, this, &TfrmSelecionaCertificado::copiaNumeroSerial);
}

void TfrmSelecionaCertificado::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Reloading on every show also lists certificates plugged in or imported since the window was
    // last shown.
    Carrega();
    edtLocalizar->setFocus();
}

bool TfrmSelecionaCertificado::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtLocalizar && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        // Shows every row again while the box keeps its text; returning true stops Esc from
        // reaching the dialog, which would otherwise reject it.
        aplicaFiltro({});
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSelecionaCertificado::Carrega()
{
    // Painting stays off while the rows are cleared and refilled, and is turned back on only after
    // the filter has hidden the rows it must.
    gradeCertificados->setUpdatesEnabled(false);
    gradeCertificados->setRowCount(0);
    const seguranca::SelecaoCertificados selecao =
        seguranca::CarregarSelecaoCertificados(m_repositorio, QDateTime::currentDateTime(), m_moduloPkcs11);
    for (const seguranca::LinhaSelecaoCertificado& linha : selecao.linhas) {
        const int n = gradeCertificados->rowCount();
        gradeCertificados->insertRow(n);
        const QStringList valores{linha.Empresa, linha.NumeroSerie,
                                  linha.Vencimento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), linha.Status,
                                  linha.Repositorio};
        for (int c = 0; c < valores.size(); ++c)
            gradeCertificados->setItem(n, c, new QTableWidgetItem(valores[c]));
    }
    // The rows are rebuilt unfiltered, so the current search text has to be applied again here.
    aplicaFiltro(edtLocalizar->text());
    gradeCertificados->setUpdatesEnabled(true);
    if (gradeCertificados->rowCount() > 0)
        gradeCertificados->selectRow(0);
    // The selection's message comes after the grid is filled, so it appears over the loaded list.
    if (!selecao.mensagem.isEmpty())
        m_interacao.ExibeMensagem(selecao.mensagem, kTitulo, QStringLiteral("INFO"));
}

void TfrmSelecionaCertificado::aplicaFiltro(const QString& filtro)
{
    for (int i = 0; i < gradeCertificados->rowCount(); ++i) {
        const QString empresa = gradeCertificados->item(i, 0)->text();
        // A row stays visible when the filter is empty or when its holder contains the filter,
        // ignoring case; for example, "demo" keeps "INDUSTRIA DEMONSTRACAO SA".
        gradeCertificados->setRowHidden(i, !filtro.isEmpty() && !empresa.contains(filtro, Qt::CaseInsensitive));
    }
}

QString TfrmSelecionaCertificado::serialAtual() const
{
    const int linha = gradeCertificados->currentRow();
    // Returns empty when there is no current row or the current row is hidden by the filter, so a
    // hidden row is never chosen or copied.
    if (linha < 0 || gradeCertificados->isRowHidden(linha))
        return {};
    return gradeCertificados->item(linha, 1)->text();
}

void TfrmSelecionaCertificado::selecionar()
{
    m_nroCertificado = serialAtual();
    // Only a non-empty serial can be on a device; the dialog is accepted even with an empty
    // serial, and NroCertificado then returns that empty string.
    m_noDispositivo = !m_nroCertificado.isEmpty() &&
                      gradeCertificados->item(gradeCertificados->currentRow(), kColunaRepositorio)->text() ==
                          seguranca::kRepositorioDispositivo;
    accept();
}

void TfrmSelecionaCertificado::cancelar()
{
    // Clearing both results makes a cancelled window report no certificate, even after an earlier
    // selection.
    m_nroCertificado.clear();
    m_noDispositivo = false;
    reject();
}

void TfrmSelecionaCertificado::copiaNumeroSerial()
{
    QApplication::clipboard()->setText(serialAtual());
}

void TfrmSelecionaCertificado::importar()
{
    const QString arquivo = m_interacao.EscolheArquivo(QStringLiteral("Importar certificado"),
                                                       QStringLiteral("Certificado A1 (*.pfx *.p12)"));
    // Cancelling the file dialog or leaving the password empty stops here without touching the
    // repository.
    if (arquivo.isEmpty())
        return;
    const QString senha = m_interacao.PedeSenha();
    if (senha.isEmpty())
        return;
    try {
        m_repositorio.ImportarArquivo(arquivo, senha);
    } catch (const EFiscException& e) {
        m_interacao.ExibeMensagem(e.mensagem(), kTitulo, QStringLiteral("ERRO"));
        // After an error the grid is not reloaded and keeps its current rows.
        return;
    }
    Carrega();
}

void TfrmSelecionaCertificado::importarCadeia()
{
    // The destination is fixed before the file is chosen; when neither source gives one, the
    // chosen file is dropped without a message.
    const QString destino = m_arquivoCadeia.isEmpty() ? seguranca::CadeiaInstalacao() : m_arquivoCadeia;
    const QString arquivo = m_interacao.EscolheArquivo(
        QStringLiteral("Importar cadeia de certificados"),
        QStringLiteral("Cadeia de certificados (*.cer *.crt *.pem *.der *.p7b *.p7c *.zip)"));
    if (arquivo.isEmpty() || destino.isEmpty())
        return;
    try {
        const seguranca::ResultadoImportacaoCadeia resultado = seguranca::ImportaCadeia(arquivo, destino);
        // The summary is shown together with the destination path in the platform's separators.
        m_interacao.ExibeMensagem(seguranca::DescreveImportacao(resultado), kTitulo, QStringLiteral("INFO"),
                                  QDir::toNativeSeparators(destino));
    } catch (const EFiscException& e) {
        m_interacao.ExibeMensagem(e.mensagem(), kTitulo, QStringLiteral("ERRO"));
    }
}

}  // namespace tarvo::ui
