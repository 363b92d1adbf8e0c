/*
 * A modal dialog that lists the CT-es of one sender in a period and sends the marked ones to the
 * CONEMB month files. The constructor builds the period fields, a sender combo filled from
 * Remetentes, and a seven-column grid whose first column is a check box that carries the CT-e
 * code. Filtrar stores the filter it used and refills the grid. Space or a double click toggles a
 * row's mark, and the resulting itemChanged repaints that row. GerarArquivo gathers the marked
 * codes and hands them, with the stored filter, to ExportacaoConemb, which reports every outcome
 * through the interaction. Two free functions open the dialog, or export a single CT-e, for the
 * current company.
 */
#include "exportacao/conemb/ui/TformFiltroCteCONEMB.h"

#include "engine/comum/Texto.h"
#include "shell/Contexto.h"
#include "shell/ui/InteracaoJanela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::conemb::ui {

namespace {

QDateEdit* novaData(QWidget* pai, const char* nome)
{
    // Both period fields start on today's date.
    auto* data = new QDateEdit(QDate::currentDate(), pai);
    data->setObjectName(QString::fromLatin1(nome));
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return data;
}

QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(texto);
    // No ItemIsEditable flag, so every cell is read-only; the mark cell adds the checkable flag
    // itself.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alinhamento);
    return item;
}

}  // namespace

TformFiltroCteCONEMB::TformFiltroCteCONEMB(TDM& dm, Interacao& interacao, int codEmpresa, QWidget* parent)
    : QDialog(parent), m_interacao(interacao), m_exportacao(dm, m_interacao, codEmpresa)
{
    setObjectName(QStringLiteral("TformFiltroCteCONEMB"));
    setWindowTitle(QStringLiteral("Seleção de CT-e para arquivo CONEMB"));

    m_de = novaData(this, "edtDataIni");
    m_ate = novaData(this, "edtDataFim");
    m_remetente = new QComboBox(this);
    m_remetente->setObjectName(QStringLiteral("cbRemetente"));
    m_remetente->setMinimumWidth(320);
    // The item data holds the client code that filtro() reads back.
    for (const ClienteConemb& cliente : m_exportacao.Remetentes())
        m_remetente->addItem(QStringLiteral("%1 (%2)").arg(cliente.nome).arg(cliente.cod), cliente.cod);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    // With auto-default off, Enter in the date fields does not click a button.
    filtrar->setAutoDefault(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Perído"), this));
    topo->addWidget(m_de);
    topo->addWidget(new QLabel(QStringLiteral("à"), this));
    topo->addWidget(m_ate);
    topo->addWidget(new QLabel(QStringLiteral("Remetente"), this));
    topo->addWidget(m_remetente, 1);
    topo->addWidget(filtrar);

    m_grade = new QTableWidget(0, 7, this);
    m_grade->setObjectName(QStringLiteral("grdCtes"));
    m_grade->setHorizontalHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Série"),
                                        QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Valor"),
                                        QStringLiteral("Remetente")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(0, 28);
    m_grade->setStyleSheet(
        QStringLiteral("QTableWidget::item:selected:active { background: skyblue; color: black; }"
                       "QTableWidget::item:selected:!active { background: silver; }"));
    // The dialog filters the grid's key events so that Space toggles the current row's mark (see
    // eventFilter).
    m_grade->installEventFilter(this);
    m_vazio = new QLabel(QStringLiteral("Nenhum registro encontrado"), this);
    m_vazio->setAlignment(Qt::AlignCenter);
    m_contagem = new QLabel(this);
    m_contagem->setObjectName(QStringLiteral("lblContagem"));
    m_contagem->setMinimumWidth(160);

    auto* gerar = new QPushButton(QStringLiteral("Gerar Arquivo CONEMB"), this);
    gerar->setObjectName(QStringLiteral("btnGerar"));
    gerar->setAutoDefault(false);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(m_contagem);
    rodape->addStretch();
    rodape->addWidget(gerar);
    rodape->addWidget(sair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(m_grade, 1);
    layout->addWidget(m_vazio);
    layout->addLayout(rodape);

    connect(filtrar, &QPushButton::clicked, this, &TformFiltroCteCONEMB::Filtrar);
    connect(gerar, &QPushButton::clicked, this, &TformFiltroCteCONEMB::GerarArquivo);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    // A double click on any column toggles the mark of that row.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha) { alternaMarca(linha); });
    // Only a change in the mark column repaints; the other cells never change after filling.
    connect(m_grade, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0)
            pintaLinha(item->row());
    });

    resize(900, 520);
    // The dialog keeps the size set just above and cannot be resized.
    setFixedSize(size());
    m_de->setFocus();
}

FiltroConemb TformFiltroCteCONEMB::filtro() const
{
    // With an empty combo, currentData is invalid and the sender becomes 0.
    return {m_remetente->currentData().toInt(), m_de->date(), m_ate->date()};
}

void TformFiltroCteCONEMB::Filtrar()
{
    // The filter is stored apart from the widgets, so GerarArquivo uses the filter behind the
    // listed rows even if the dates or sender are edited afterwards without filtering again.
    m_filtroDaLista = filtro();
    const QList<CteSelecionavel> linhas = m_exportacao.Filtra(m_filtroDaLista);
    const QLocale& brasil = texto::localeBrasil();
    // Signals stay blocked while filling. Setting the check state of column 0 would otherwise fire
    // itemChanged, and pintaLinha would read the cells of columns 1 to 6 before they exist.
    const QSignalBlocker preenchendo(m_grade);
    // Clearing to zero rows first discards the previous items, so no old mark or colouring
    // survives into the new list.
    m_grade->setRowCount(0);
    m_grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const CteSelecionavel& cte = linhas[i];
        auto* marca = celula({});
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        marca->setCheckState(Qt::Unchecked);
        // The CT-e code rides on the mark cell; GerarArquivo reads it from there.
        marca->setData(Qt::UserRole, cte.cod);
        m_grade->setItem(i, 0, marca);
        const auto direita = Qt::AlignRight | Qt::AlignVCenter;
        m_grade->setItem(i, 1, celula(QString::number(cte.cod), direita));
        m_grade->setItem(i, 2, celula(QString::number(cte.serie), direita));
        m_grade->setItem(i, 3, celula(QString::number(cte.numero), direita));
        m_grade->setItem(i, 4, celula(cte.dhEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        m_grade->setItem(i, 5, celula(brasil.toString(cte.valor, 'f', 2), direita));
        m_grade->setItem(i, 6, celula(cte.nomeRemetente));
    }
    m_grade->resizeColumnsToContents();
    // Resizing to contents would also shrink or widen the check column, so its fixed width is
    // restored.
    m_grade->setColumnWidth(0, 28);
    // The list counts as filtered even when it came back empty, so GerarArquivo then reports that
    // nothing is selected instead of nothing filtered.
    m_filtrado = true;
    m_vazio->setVisible(linhas.isEmpty());
    m_contagem->setText(QStringLiteral("%1 registro(s)").arg(linhas.size()));
    if (!linhas.isEmpty())
        m_grade->setCurrentCell(0, 1);
}

void TformFiltroCteCONEMB::alternaMarca(int linha)
{
    QTableWidgetItem* marca = m_grade->item(linha, 0);
    // currentRow() is -1 on an empty grid, and then there is no item.
    if (!marca)
        return;
    // Changing the check state emits itemChanged, which repaints the row.
    marca->setCheckState(marca->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Marked rows on silver with white text.
void TformFiltroCteCONEMB::pintaLinha(int linha)
{
    // Blocked, because setting the brushes would emit itemChanged again for each cell.
    const QSignalBlocker bloqueio(m_grade);
    const bool marcado = m_grade->item(linha, 0)->checkState() == Qt::Checked;
    for (int coluna = 0; coluna < m_grade->columnCount(); ++coluna) {
        QTableWidgetItem* item = m_grade->item(linha, coluna);
        // Unmarked rows get default brushes back, so the stylesheet's selection colours apply
        // again.
        item->setBackground(marcado ? QBrush(Qt::lightGray) : QBrush());
        item->setForeground(marcado ? QBrush(Qt::white) : QBrush());
    }
}

void TformFiltroCteCONEMB::GerarArquivo()
{
    // Reached before any Filtrar has run.
    if (!m_filtrado) {
        m_interacao.ExibeMensagem(QStringLiteral("Nenhum CT-e foi filtrado e selecionado!"), QStringLiteral("CONEMB"),
                                  QStringLiteral("INFO"));
        return;
    }
    QSet<int> marcados;
    for (int linha = 0; linha < m_grade->rowCount(); ++linha)
        if (m_grade->item(linha, 0)->checkState() == Qt::Checked)
            marcados.insert(m_grade->item(linha, 0)->data(Qt::UserRole).toInt());
    if (marcados.isEmpty()) {
        m_interacao.ExibeMensagem(QStringLiteral("Nenhum CT-e foi selecionado!"), QStringLiteral("CONEMB"),
                                  QStringLiteral("INFO"));
        return;
    }
    // No file name is passed, so the month files get their default names; the result is not used,
    // because messages go through the interaction.
    m_exportacao.GeraConembSelecao(m_filtroDaLista, &marcados);
}

bool TformFiltroCteCONEMB::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only Space on the grid is consumed; all other events continue to the default handling.
    if (objeto == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
        alternaMarca(m_grade->currentRow());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void AbreFiltroCteConemb(TDM& dm, QWidget* parent)
{
    tarvo::ui::InteracaoJanela interacao;
    // The dialog and its interaction live on the stack only for the duration of exec().
    TformFiltroCteCONEMB janela(dm, interacao, contexto().vCodEmpresa, parent);
    janela.exec();
}

void GeraArquivoConembCte(TDM& dm, QWidget* parent, int cod)
{
    tarvo::ui::InteracaoJanela interacao(parent);
    // A temporary export object for the current company; `relatar` is true, so the file's location
    // is shown.
    ExportacaoConemb(dm, interacao, contexto().vCodEmpresa).GeraConembCte(cod, true);
}

}  // namespace tarvo::conemb::ui
