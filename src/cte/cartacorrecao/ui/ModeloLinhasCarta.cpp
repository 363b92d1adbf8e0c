/*
 * Presents LinhasCartaCorrecao as a Qt table model. The row count is the data set's rows plus one
 * while a row is being inserted, with that extra row at table row 0, and linhaDados and
 * linhaTabela translate between the two numberings. Values are read from stored rows or from the
 * edit buffer. Edits are written back through defineValor, and only on the current row. Every
 * data-set signal goes to aoMudarDados, which either resets or repaints the view.
 */
#include "cte/cartacorrecao/ui/ModeloLinhasCarta.h"

#include "cte/cartacorrecao/LinhasCartaCorrecao.h"
#include "shell/ui/FormatoExibicao.h"

namespace tarvo::cte {

ModeloLinhasCarta::ModeloLinhasCarta(LinhasCartaCorrecao& linhas, const QList<ui::ColunaGrade>& colunas,
                                     const QStringList& editaveis, QObject* parent)
    : QAbstractTableModel(parent), m_linhas(linhas), m_colunas(colunas), m_editaveis(editaveis)
{
    // All three signals share one handler, which compares row counts to choose between a reset and
    // a repaint.
    connect(&m_linhas, &db::DataSet::registroMudou, this, &ModeloLinhasCarta::aoMudarDados);
    connect(&m_linhas, &db::DataSet::estadoMudou, this, &ModeloLinhasCarta::aoMudarDados);
    connect(&m_linhas, &db::DataSet::valorMudou, this, &ModeloLinhasCarta::aoMudarDados);
}

bool ModeloLinhasCarta::inserindo() const
{
    return m_linhas.estado() == db::DataSet::Estado::Inserindo;
}

// Opening, inserting and posting a new row change the number of rows and rebuild the table;
// anything else only repaints it, so that an open cell editor survives.
void ModeloLinhasCarta::aoMudarDados()
{
    // For example, an open data set with 3 stored rows while inserting gives 4. A closed data set
    // gives 0 whatever its state.
    const int quantidade = m_linhas.aberto() ? m_linhas.quantidade() + (inserindo() ? 1 : 0) : 0;
    if (quantidade != m_quantidade) {
        beginResetModel();
        m_quantidade = quantidade;
        endResetModel();
    } else if (quantidade > 0) {
        // The handler cannot tell which cell changed, so every cell is signalled as changed.
        Q_EMIT dataChanged(index(0, 0), index(quantidade - 1, int(m_colunas.size()) - 1));
    }
}

int ModeloLinhasCarta::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_quantidade;
}

int ModeloLinhasCarta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_colunas.size());
}

int ModeloLinhasCarta::linhaDados(int linhaTabela) const
{
    // While inserting, table row 0 maps to -1 (the new row) and table row 2 maps to data row 1.
    return inserindo() ? linhaTabela - 1 : linhaTabela;
}

int ModeloLinhasCarta::linhaTabela(int linhaDados) const
{
    return inserindo() ? linhaDados + 1 : linhaDados;
}

int ModeloLinhasCarta::linhaAtual() const
{
    // The inserted row is shown on top, so while inserting the current table row is 0.
    return inserindo() ? 0 : m_linhas.linhaAtual();
}

QVariant ModeloLinhasCarta::valor(int linhaTabela, const QString& campo) const
{
    const int linha = linhaDados(linhaTabela);
    // The new row (-1) and the row being edited are read from the edit buffer, so typed but
    // unposted values show. Other rows come from their stored values.
    if (linha < 0 || (m_linhas.editando() && linha == m_linhas.linhaAtual()))
        return m_linhas.valor(campo);
    return m_linhas.valorNaLinha(linha, campo);
}

QVariant ModeloLinhasCarta::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_quantidade || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    const QVariant v = valor(indice.row(), m_colunas.at(indice.column()).campo);
    // EditRole hands the cell editor raw text. DisplayRole goes through textoExibicao.
    return papel == Qt::EditRole ? QVariant(v.toString()) : QVariant(ui::textoExibicao(v));
}

QVariant ModeloLinhasCarta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_colunas.size())
        return m_colunas.at(secao).titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags ModeloLinhasCarta::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int linha = linhaDados(indice.row());
    if (m_editaveis.contains(m_colunas.at(indice.column()).campo) && !m_linhas.enviadaNaLinha(linha))
        f |= Qt::ItemIsEditable;
    return f;
}

// A sent row is never put in edit state.
bool ModeloLinhasCarta::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const int linha = linhaDados(indice.row());
    // defineValor acts on the data set's current row, so a write aimed at any other stored row is
    // refused.
    if (linha >= 0 && linha != m_linhas.linhaAtual())
        return false;
    // Blank or all-space text is stored as a null value, not as an empty string.
    const QString texto = valor.toString().trimmed();
    m_linhas.defineValor(m_colunas.at(indice.column()).campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    return true;
}

}  // namespace tarvo::cte
