/*
 * A read-only table bound to a data set through ModeloDataSet. The grid and the data set follow
 * each other's current row: a move in the grid calls irPara, and a change of record moves the
 * grid's index, while m_sincronizando keeps the second from echoing back into the first. A click
 * on a title picks the search column, which the model shows in bold. ligaDados must come before
 * defineColunas, which uses the model directly.
 */
#include "shell/ui/GradeConsulta.h"

#include "shell/ui/TextoErro.h"

#include <QHeaderView>
#include <QScreen>

namespace tarvo::ui {

GradeConsulta::GradeConsulta(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GradeConsulta::escolheColunaBusca);
}

void GradeConsulta::ligaDados(db::DataSet& dados)
{
    m_modelo = new ModeloDataSet(dados, this);
    setModel(m_modelo);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GradeConsulta::aoMudarLinha);
    connect(&dados, &db::DataSet::registroMudou, this, &GradeConsulta::mostraRegistroAtual);
    // After a reset, such as an opening or a change in the number of rows, the grid moves back to
    // the data set's row and sizes its columns again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &GradeConsulta::mostraRegistroAtual);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { ajustaColunas(this); });
}

// Every column as wide as its title and its texts (a long text up to a share of the screen);
// the last one takes what is left.
void GradeConsulta::ajustaColunas(QTableView* grade)
{
    QHeaderView* cabecalho = grade->horizontalHeader();
    // Half the available screen width, but at least 200: a 1920-pixel screen gives 960. Without a
    // screen the cap is 600.
    const int limite = qMax(200, grade->screen() ? grade->screen()->availableSize().width() / 2 : 600);
    for (int coluna = 0; coluna < cabecalho->count(); ++coluna) {
        // Columns with their own delegate keep the width they were given.
        if (grade->itemDelegateForColumn(coluna))
            continue;
        grade->resizeColumnToContents(coluna);
        if (cabecalho->sectionSize(coluna) > limite)
            cabecalho->resizeSection(coluna, limite);
    }
}

void GradeConsulta::defineColunas(const QList<ColunaGrade>& colunas)
{
    m_modelo->defineColunas(colunas);
    // New columns invalidate the old search column; the model drops its bold title as well.
    m_colunaBusca = -1;
}

void GradeConsulta::escolheColunaBusca(int coluna)
{
    if (!m_modelo || coluna < 0 || coluna >= m_modelo->colunas().size())
        return;
    m_colunaBusca = coluna;
    m_modelo->defineColunaNegrito(coluna);
    emit colunaBuscaMudou();
}

const ColunaGrade* GradeConsulta::colunaBusca() const
{
    if (!m_modelo || m_colunaBusca < 0 || m_colunaBusca >= m_modelo->colunas().size())
        return nullptr;
    return &m_modelo->colunas().at(m_colunaBusca);
}

QString GradeConsulta::campoBusca() const
{
    const ColunaGrade* coluna = colunaBusca();
    return coluna ? coluna->campo : QString();
}

QString GradeConsulta::tituloBusca() const
{
    const ColunaGrade* coluna = colunaBusca();
    return coluna ? coluna->titulo : QString();
}

bool GradeConsulta::buscaFina(const QString& texto)
{
    if (!m_modelo || !m_modelo->dados().aberto() || m_colunaBusca < 0)
        return false;
    // Only rows already in the model are searched. The move goes through aoMudarLinha, so the data
    // set moves first and the grid follows it.
    for (int linha = 0; linha < m_modelo->rowCount(); ++linha) {
        if (m_modelo->texto(linha, m_colunaBusca).startsWith(texto, Qt::CaseInsensitive)) {
            aoMudarLinha(m_modelo->index(linha, m_colunaBusca));
            return true;
        }
    }
    return false;
}

void GradeConsulta::mostraRegistroAtual()
{
    const int linha = m_modelo->dados().aberto() ? m_modelo->dados().linhaAtual() : -1;
    // Nothing to do when the grid is already on that row, which also avoids firing
    // currentRowChanged again.
    if (linha < 0 || linha >= m_modelo->rowCount() || currentIndex().row() == linha)
        return;
    // The flag makes aoMudarLinha ignore the currentRowChanged that this setCurrentIndex fires.
    m_sincronizando = true;
    // Keeps the current column, or the first one when there is no current index.
    const int coluna = qMax(0, currentIndex().column());
    setCurrentIndex(m_modelo->index(linha, coluna));
    m_sincronizando = false;
}

void GradeConsulta::aoMudarLinha(const QModelIndex& atual)
{
    if (m_sincronizando || !atual.isValid())
        return;
    db::DataSet& dados = m_modelo->dados();
    if (!dados.aberto() || dados.linhaAtual() == atual.row())
        return;
    // Lets the window act before the move, which posts a pending edit.
    emit antesDeMover();
    try {
        // irPara may throw. The error's text is reported through falhou, and an error with empty
        // text is dropped silently.
        dados.irPara(atual.row());
    } catch (const std::exception& erro) {
        const QString texto = textoDoErro(erro);
        if (!texto.isEmpty())
            emit falhou(texto);
    }
    // Puts the grid back on the data set's actual row, which after a failed move is the old one.
    mostraRegistroAtual();
}

}  // namespace tarvo::ui
