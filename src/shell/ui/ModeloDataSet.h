#pragma once

#include "db/DataSet.h"

#include <QAbstractTableModel>
#include <QList>

namespace tarvo::ui {

// A column of a look-up grid: the field shown, its title, and the SQL expression a filter on
// it compares (the field itself when empty; give one for computed columns).
struct ColunaGrade {
    ColunaGrade(const QString& campo, const QString& titulo, const QString& expressaoFiltro = {})
        : campo(campo.toUpper()), titulo(titulo), expressaoFiltro(expressaoFiltro)
    {
    }

    QString campo;
    QString titulo;
    QString expressaoFiltro;

    QString expressao() const { return expressaoFiltro.isEmpty() ? campo : expressaoFiltro; }
};

// The rows of a DataSet as a read-only table of the chosen columns, one title in bold.
class ModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloDataSet(db::DataSet& dados, QObject* parent = nullptr);

    void defineColunas(const QList<ColunaGrade>& colunas);
    const QList<ColunaGrade>& colunas() const { return m_colunas; }
    void defineColunaNegrito(int coluna);
    db::DataSet& dados() { return m_dados; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    QString texto(int linha, int coluna) const;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

private:
    void aoMudarDados();
    void aoAcrescentarLinhas(int primeira, int ultima);

    db::DataSet& m_dados;
    QList<ColunaGrade> m_colunas;
    int m_negrito = -1;
    int m_linhas = 0;
};

}  // namespace tarvo::ui
