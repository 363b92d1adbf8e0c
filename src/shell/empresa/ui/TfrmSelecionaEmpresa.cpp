/*
 * Implements the company selection dialog: a grid of the user's companies with a search box,
 * Entrar to pick one and Sair to leave. Two more buttons register a company, behind the
 * administrator password, or edit the current one. m_empresas and the grid rows share indices
 * because filtering only hides rows, and Carrega rebuilds both after a wizard closes. The dialog
 * ignores close requests until entrar or sair has run, and SelecionaEmpresa reports which of the
 * two ended it.
 */
#include "shell/empresa/ui/TfrmSelecionaEmpresa.h"

#include "shell/DM.h"
#include "shell/empresa/ui/TfrmAssistenteEmpresa.h"
#include "shell/empresa/ui/TfrmSenhaAdministrador.h"
#include "shell/ui/EntradaMaiuscula.h"

#include <QCloseEvent>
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
QPushButton* botao(const char* nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TfrmSelecionaEmpresa::TfrmSelecionaEmpresa(TDM& dm, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_selecao(dm),
      edtLocalizar(new QLineEdit(this)),
      gradeEmpresas(new QTableWidget(0, 3, this)),
      btnEntrar(botao("btnEntrar", QStringLiteral("Entrar"), this)),
      btnSair(botao("btnSair", QStringLiteral("Sair"), this)),
      btnNovaEmpresa(botao("btnNovaEmpresa", QStringLiteral("Nova Empresa"), this)),
      btnEditarEmpresa(botao("btnEditarEmpresa", QStringLiteral("Editar Empresa"), this))
{
    setObjectName(QStringLiteral("frmSelecionaEmpresa"));
    setWindowTitle(QStringLiteral("Selecionar Empresa"));

    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    emMaiusculas(edtLocalizar);

    gradeEmpresas->setObjectName(QStringLiteral("gradeEmpresas"));
    gradeEmpresas->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ")});
    gradeEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeEmpresas->setAlternatingRowColors(true);
    gradeEmpresas->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; alternate-background-color: #ececec; }"));
    gradeEmpresas->verticalHeader()->hide();
    gradeEmpresas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    gradeEmpresas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gradeEmpresas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Catches Return and Enter on the grid before the table handles them, so they enter the
    // company instead of moving the current cell.
    gradeEmpresas->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovaEmpresa);
    botoes->addWidget(btnEditarEmpresa);
    botoes->addStretch();
    botoes->addWidget(btnEntrar);
    botoes->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Localizar"), this));
    layout->addWidget(edtLocalizar);
    layout->addWidget(gradeEmpresas);
    layout->addLayout(botoes);
    resize(640, 420);

    connect(edtLocalizar, &QLineEdit::textChanged, this, &TfrmSelecionaEmpresa::aplicaFiltro);
    // Return in the search box moves focus to the next widget instead of reaching a button.
    connect(edtLocalizar, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(gradeEmpresas, &QTableWidget::cellDoubleClicked, this, &TfrmSelecionaEmpresa::entrar);
    connect(btnEntrar, &QPushButton::clicked, this, &TfrmSelecionaEmpresa::entrar);
    connect(btnSair, &QPushButton::clicked, this, &TfrmSelecionaEmpresa::sair);
    connect(btnNovaEmpresa, &QPushButton::clicked, this, &TfrmSelecionaEmpresa::novaEmpresa);
    connect(btnEditarEmpresa, &QPushButton::clicked, this, &TfrmSelecionaEmpresa::editarEmpresa);
}

void TfrmSelecionaEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Each showing starts unfiltered and closable again only through entrar or sair.
    edtLocalizar->clear();
    m_podeFechar = false;
    Carrega();
    // When only the placeholder company exists, it opens at once in the wizard, and the grid is
    // then reloaded to show the edited data.
    if (empresa::SelecaoEmpresa::SoEmpresaProvisoria(m_empresas)) {
        EditarEmpresa(m_dm, m_empresas.first().COD_EMP, this);
        Carrega();
    }
    gradeEmpresas->setFocus();
}

void TfrmSelecionaEmpresa::Carrega()
{
    // Row i of m_empresas is row i of the grid; every other method relies on this.
    m_empresas = m_selecao.Lista();
    gradeEmpresas->setRowCount(0);
    for (const empresa::EmpresaListada& e : m_empresas) {
        const int n = gradeEmpresas->rowCount();
        gradeEmpresas->insertRow(n);
        gradeEmpresas->setItem(n, 0, new QTableWidgetItem(QString::number(e.COD_EMP)));
        gradeEmpresas->setItem(n, 1, new QTableWidgetItem(e.RAZAO_EMP));
        gradeEmpresas->setItem(n, 2, new QTableWidgetItem(e.CNPJ_EMP));
    }
    // Reapplied because rebuilding the rows leaves them all visible.
    aplicaFiltro(edtLocalizar->text());
    btnEntrar->setEnabled(!m_empresas.isEmpty());
    if (!m_empresas.isEmpty())
        gradeEmpresas->selectRow(0);
}

void TfrmSelecionaEmpresa::aplicaFiltro(const QString& texto)
{
    int primeiraVisivel = -1;
    for (int i = 0; i < m_empresas.size(); ++i) {
        const bool visivel = empresa::SelecaoEmpresa::AtendeFiltro(m_empresas[i], texto);
        gradeEmpresas->setRowHidden(i, !visivel);
        if (visivel && primeiraVisivel < 0)
            primeiraVisivel = i;
    }
    // A hidden current row counts as none, so narrowing the search moves the selection to the
    // first match; when nothing matches, no row is selected.
    if (linhaEscolhida() < 0 && primeiraVisivel >= 0)
        gradeEmpresas->selectRow(primeiraVisivel);
}

int TfrmSelecionaEmpresa::linhaEscolhida() const
{
    const int linha = gradeEmpresas->currentRow();
    // Gives -1 when there is no current row, when it lies outside m_empresas, or when the filter
    // hides it; entrar and editarEmpresa then do nothing.
    return linha >= 0 && linha < m_empresas.size() && !gradeEmpresas->isRowHidden(linha) ? linha : -1;
}

bool TfrmSelecionaEmpresa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == gradeEmpresas && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            entrar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSelecionaEmpresa::entrar()
{
    const int linha = linhaEscolhida();
    // btnEntrar is checked here as well because double-click and Return reach this method without
    // the button.
    if (!btnEntrar->isEnabled() || linha < 0)
        return;
    m_saiuPorSair = false;
    // The context is updated before the dialog ends, and m_podeFechar then lets closeEvent accept
    // a close.
    m_selecao.Entrar(m_empresas[linha]);
    m_podeFechar = true;
    accept();
}

void TfrmSelecionaEmpresa::sair()
{
    m_saiuPorSair = true;
    m_podeFechar = true;
    QDialog::reject();
}

// Escape and any other rejection count as Sair.
void TfrmSelecionaEmpresa::reject()
{
    sair();
}

void TfrmSelecionaEmpresa::closeEvent(QCloseEvent* evento)
{
    // Title-bar closes are ignored until entrar or sair has set m_podeFechar.
    if (!m_podeFechar) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TfrmSelecionaEmpresa::novaEmpresa()
{
    // The wizard for a new company opens only after the password dialog is accepted;
    // SenhaAdministradorConfere does the check.
    TfrmSenhaAdministrador senha(
        [this](const QString& digitada) { return m_selecao.SenhaAdministradorConfere(digitada); }, m_dm.interacao(),
        this);
    if (senha.exec() != QDialog::Accepted)
        return;
    NovaEmpresa(m_dm, this);
    Carrega();
}

void TfrmSelecionaEmpresa::editarEmpresa()
{
    const int linha = linhaEscolhida();
    if (linha < 0)
        return;
    EditarEmpresa(m_dm, m_empresas[linha].COD_EMP, this);
    // Reloads even when the wizard was cancelled, so the grid always reflects the database.
    Carrega();
}

bool SelecionaEmpresa(TDM& dm, QWidget* parent)
{
    TfrmSelecionaEmpresa janela(dm, parent);
    janela.exec();
    // True when a company was entered; Sair, Escape or any other rejection gives false.
    return !janela.SaiuPorSair();
}

}  // namespace tarvo::ui
