/*
 * Grid editor of a CT-e's correction letter, with rows edited in place through ModeloLinhasCarta.
 * Insert, or Down on the last row, starts a new row on top. Moving to another row or closing the
 * window posts what was typed. EditarCarta is the entry point: it opens the rows, runs the dialog
 * modally and closes the rows afterwards. Selection follows the data set's current row through
 * modelReset and registroMudou.
 */
#include "cte/cartacorrecao/ui/TfrmCartaCorrecaoCte.h"

#include "cte/cartacorrecao/EditorCartaCorrecao.h"
#include "cte/cartacorrecao/ui/ModeloLinhasCarta.h"
#include "shell/ui/TextoErro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::cte {

namespace {

const QString kTitulo = QStringLiteral("Carta de Correção");

}  // namespace

TfrmCartaCorrecaoCte::TfrmCartaCorrecaoCte(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade,
                                           int codCte, int codEmp, QWidget* parent)
    : QDialog(parent),
      m_interacao(interacao),
      m_carta(dm, interacao, contabilidade, codCte, codEmp, DigitosSeqEvento(EditorCarta::Grade)),
      m_grade(new QTableView(this)),
      m_modelo(new ModeloLinhasCarta(
          m_carta.linhas(),
          {{QStringLiteral("SEQ"), QStringLiteral("Seq.")},
           {QStringLiteral("DH_ENV"), QStringLiteral("DH.Evento")},
           {QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
           {QStringLiteral("CAMPO"), QStringLiteral("Campo")},
           {QStringLiteral("VALOR"), QStringLiteral("Valor")},
           {QStringLiteral("NUMERO"), QStringLiteral("Núm. Item.")},
           {QStringLiteral("DESC_STATUS"), QStringLiteral("Status")}},
          {QStringLiteral("GRUPO"), QStringLiteral("CAMPO"), QStringLiteral("VALOR"), QStringLiteral("NUMERO")}, this)),
      m_enviar(new QPushButton(QStringLiteral("Enviar"), this)),
      m_imprimir(new QPushButton(QStringLiteral("Imprimir"), this))
{
    setObjectName(QStringLiteral("frmCartaCorrecaoCte"));
    setWindowTitle(kTitulo);
    resize(900, 420);
    m_grade->setObjectName(QStringLiteral("gradeCorrecoes"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The filter sees key presses before the view does, so Insert and Down can start a new row.
    m_grade->installEventFilter(this);
    m_enviar->setObjectName(QStringLiteral("btnEnviar"));
    m_imprimir->setObjectName(QStringLiteral("btnImprimir"));
    for (QPushButton* botao : {m_enviar, m_imprimir})
        botao->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_enviar);
    botoes->addWidget(m_imprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);

    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmCartaCorrecaoCte::aoMudarLinhaTabela);
    // A model reset clears the view's current index, so the data set's current row is selected
    // again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TfrmCartaCorrecaoCte::mostraLinhaAtual);
    connect(&m_carta.linhas(), &db::DataSet::registroMudou, this, &TfrmCartaCorrecaoCte::mostraLinhaAtual);
    connect(m_enviar, &QPushButton::clicked, this, [this] { protege([this] { m_carta.Enviar(); }); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { protege([this] { m_carta.Imprimir(); }); });
}

void TfrmCartaCorrecaoCte::EditarCarta(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade,
                                       int CodCte, int CodEmp, QWidget* parent)
{
    TfrmCartaCorrecaoCte janela(dm, interacao, contabilidade, CodCte, CodEmp, parent);
    // Opening happens after construction, so the model's already connected signals see the rows
    // arrive.
    janela.protege([&janela] { janela.carta().linhas().abre(); });
    janela.exec();
    // Rows are closed once exec returns.
    janela.carta().linhas().fecha();
}

void TfrmCartaCorrecaoCte::protege(const std::function<void()>& acao)
{
    ui::executaProtegido(m_interacao, kTitulo, acao);
}

void TfrmCartaCorrecaoCte::novaLinha()
{
    protege([this] {
        m_carta.linhas().insere();
        // Row 0 is where the new row shows, and column 2 is GRUPO, the first editable column.
        m_grade->setCurrentIndex(m_modelo->index(0, 2));
        m_grade->edit(m_grade->currentIndex());
    });
}

// Moving to another row posts what was typed in the row left. A posted new row is re-read into
// its place on top, where it already stood, so the table rows keep showing the same rows.
void TfrmCartaCorrecaoCte::aoMudarLinhaTabela(const QModelIndex& atual)
{
    // Ignores moves that only follow the data set, such as those made by mostraLinhaAtual.
    if (!atual.isValid() || atual.row() == m_modelo->linhaAtual())
        return;
    const int linhaTabela = atual.row();
    protege([this, linhaTabela] {
        LinhasCartaCorrecao& linhas = m_carta.linhas();
        const bool nova = linhas.estado() == db::DataSet::Estado::Inserindo;
        // The destination is computed before grava, while the table still counts the new row on
        // top. For example, clicking table row 3 while inserting gives data row 2.
        const int destino = m_modelo->linhaDados(linhaTabela);
        linhas.grava();
        if (nova)
            linhas.atualiza();
        // For example, a new row posted while moving to table row 3 is re-read to data row 0. The
        // old data row 2 becomes 3, so the move goes to data row 3.
        linhas.irPara(nova ? linhaTabela : destino);
    });
}

void TfrmCartaCorrecaoCte::mostraLinhaAtual()
{
    const int linha = m_modelo->linhaAtual();
    // The view moves only when it disagrees, keeping the current column, so this does not loop
    // with aoMudarLinhaTabela.
    if (linha >= 0 && linha < m_modelo->rowCount() && m_grade->currentIndex().row() != linha)
        m_grade->setCurrentIndex(m_modelo->index(linha, qMax(0, m_grade->currentIndex().column())));
}

bool TfrmCartaCorrecaoCte::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // With no rows, the current row is -1 and rowCount() - 1 is also -1, so ultima is true.
        const bool ultima = m_grade->currentIndex().row() == m_modelo->rowCount() - 1;
        // Down starts a row only on the last row or an empty table, and not while a row is being
        // typed. Elsewhere Down still moves between rows.
        if (tecla == Qt::Key_Insert ||
            (tecla == Qt::Key_Down && (ultima || m_modelo->rowCount() == 0) && !m_carta.linhas().editando())) {
            novaLinha();
            // The key is consumed so the view does not also move the cursor.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// What was typed in the last row is kept on leaving; a refused row keeps the window open.
void TfrmCartaCorrecaoCte::reject()
{
    // There is nothing to post when the rows are closed or not being edited.
    bool gravou = !m_carta.linhas().aberto() || !m_carta.linhas().editando();
    if (!gravou)
        protege([this, &gravou] {
            m_carta.linhas().grava();
            gravou = true;
        });
    // gravou is set only after grava returns, so a failed post leaves it false.
    if (gravou)
        QDialog::reject();
}

}  // namespace tarvo::cte
