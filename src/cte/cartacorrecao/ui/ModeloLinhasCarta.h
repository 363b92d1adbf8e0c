#pragma once

#include "shell/ui/ModeloDataSet.h"

#include <QAbstractTableModel>
#include <QList>

namespace tarvo::cte {

class LinhasCartaCorrecao;

// The correction rows as an editable table: the row being inserted shows on top, the row being
// edited shows what was typed, and only the typed columns of rows not yet sent can be changed.
class ModeloLinhasCarta : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloLinhasCarta(LinhasCartaCorrecao& linhas, const QList<ui::ColunaGrade>& colunas, const QStringList& editaveis,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;

    // The data set's row shown on a table row (-1 for the row being inserted), and back.
    int linhaDados(int linhaTabela) const;
    int linhaTabela(int linhaDados) const;
    // The table row of the data set's current row.
    int linhaAtual() const;

private:
    bool inserindo() const;
    QVariant valor(int linhaTabela, const QString& campo) const;
    void aoMudarDados();

    LinhasCartaCorrecao& m_linhas;
    QList<ui::ColunaGrade> m_colunas;
    QStringList m_editaveis;
    int m_quantidade = 0;
};

}  // namespace tarvo::cte
