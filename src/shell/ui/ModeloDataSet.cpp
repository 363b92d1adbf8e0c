/*
 * Presents the rows of a data set as a table through a list of ColumnaGrade. Each cell is the
 * column's field in that row, formatted by textoExibicao. The row count m_linhas follows the data
 * set through its signals, and incremental loading runs from canFetchMore and fetchMore to
 * buscaMais, whose new rows come back through linhasAcrescentadas.
 */
#include "shell/ui/ModeloDataSet.h"

#include "shell/ui/FormatoExibicao.h"

#include <QFont>

namespace tarvo::ui {

ModeloDataSet::ModeloDataSet(db::DataSet& dados, QObject* parent) : QAbstractTableModel(parent), m_dados(dados)
{
    connect(&m_dados, &db::DataSet::registroMudou, this, &ModeloDataSet::aoMudarDados);
    connect(&m_dados, &db::DataSet::estadoMudou, this, &ModeloDataSet::aoMudarDados);
    connect(&m_dados, &db::DataSet::linhasAcrescentadas, this, &ModeloDataSet::aoAcrescentarLinhas);
}

void ModeloDataSet::defineColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    m_colunas = colunas;
    // New columns also drop the bold title.
    m_negrito = -1;
    endResetModel();
}

void ModeloDataSet::defineColunaNegrito(int coluna)
{
    m_negrito = coluna;
    // Every title repaints, so both the old and the new bold column are redrawn. With no columns,
    // the range is 0 to 0.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(m_colunas.size()) - 1));
}

// Navigation and posting keep the number of rows: those only repaint; opening, inserting and
// deleting rows rebuild the table.
void ModeloDataSet::aoMudarDados()
{
    // A closed data set counts as zero rows.
    const int linhas = m_dados.aberto() ? m_dados.quantidade() : 0;
    if (linhas != m_linhas) {
        beginResetModel();
        m_linhas = linhas;
        endResetModel();
    } else if (linhas > 0 && !m_colunas.isEmpty()) {
        // The whole table repaints, since a posted record may be any of its rows.
        emit dataChanged(index(0, 0), index(linhas - 1, int(m_colunas.size()) - 1));
    }
}

void ModeloDataSet::aoAcrescentarLinhas(int primeira, int ultima)
{
    beginInsertRows({}, primeira, ultima);
    // The rows are taken as appended at the end: with 50 rows loaded, rows 50 to 99 arriving give
    // 100.
    m_linhas = ultima + 1;
    endInsertRows();
}

bool ModeloDataSet::canFetchMore(const QModelIndex& pai) const
{
    return !pai.isValid() && m_dados.temMaisLinhas();
}

void ModeloDataSet::fetchMore(const QModelIndex& pai)
{
    if (!pai.isValid())
        m_dados.buscaMais();
}

int ModeloDataSet::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_linhas;
}

int ModeloDataSet::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_colunas.size());
}

QString ModeloDataSet::texto(int linha, int coluna) const
{
    const QString& campo = m_colunas.at(coluna).campo;
    // A closed data set, a row past the end or a missing field each give empty text.
    if (!m_dados.aberto() || linha >= m_dados.quantidade() || !m_dados.temCampo(campo))
        return {};
    return textoExibicao(m_dados.valorNaLinha(linha, campo));
}

QVariant ModeloDataSet::data(const QModelIndex& indice, int papel) const
{
    // An editable combo over the model reads its items' texts in the edit role.
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    return texto(indice.row(), indice.column());
}

QVariant ModeloDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || secao < 0 || secao >= m_colunas.size())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    if (papel == Qt::DisplayRole)
        return m_colunas.at(secao).titulo;
    if (papel == Qt::FontRole) {
        QFont fonte;
        // Only the search column's title is bold; every other title gets a regular font.
        fonte.setBold(secao == m_negrito);
        return fonte;
    }
    return {};
}

}  // namespace tarvo::ui
