#pragma once

#include "shell/ui/ModeloDataSet.h"

#include <QTableView>

namespace tarvo::ui {

// The read-only grid of the register and look-up windows: it follows the data set's current
// row, and a click on a title makes that title bold and its column the search column.
class GradeConsulta : public QTableView {
    Q_OBJECT
public:
    explicit GradeConsulta(QWidget* parent = nullptr);

    void ligaDados(db::DataSet& dados);
    void defineColunas(const QList<ColunaGrade>& colunas);

    void escolheColunaBusca(int coluna);
    const ColunaGrade* colunaBusca() const;
    QString campoBusca() const;   // field of the search column
    QString tituloBusca() const;  // its title

    // "Busca Fina": moves to the first row whose search column starts with the text,
    // ignoring case. False when none does or the data set is closed.
    bool buscaFina(const QString& texto);

    // Sizes the columns to their titles and contents (columns drawn by a delegate of their own
    // keep their width); every grid does it when its rows are read.
    static void ajustaColunas(QTableView* grade);

signals:
    void colunaBuscaMudou();
    void antesDeMover();  // before the data set moves to another row (which posts an edit)
    void falhou(const QString& mensagem);

private:
    void mostraRegistroAtual();
    void aoMudarLinha(const QModelIndex& atual);

    ModeloDataSet* m_modelo = nullptr;
    int m_colunaBusca = -1;
    bool m_sincronizando = false;
};

}  // namespace tarvo::ui
