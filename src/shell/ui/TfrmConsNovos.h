#pragma once

#include "shell/ui/FiltroConsulta.h"
#include "shell/ui/ModeloDataSet.h"

#include <QDialog>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {
class Interacao;
}

namespace tarvo::db {
class Conexao;
class DataSet;
}  // namespace tarvo::db

namespace tarvo::ui {

class GradeConsulta;

// Base of the filter look-ups: "Filtrar :" with its box (upper case), a read-only grid whose
// titles choose the search column, and "Localizar". A descendant, in its constructor, sets the
// caption and the filter label, the grid columns (defineColunas) and the query
// (defineConsulta: the filter compares the search column, or the fixed expression given
// there) and opens it unfiltered with abreSemFiltro(). The grid follows the typing in the box
// (case and accents ignored); Enter re-reads it at once.
// "Localizar" or a double-click takes the current row when there is one and the window was
// opened for choosing (Tag 0, or the code the descendant accepts in podeEscolher): the row is
// given to `escolhido` and the window closes. The window frees itself when closed.
class TfrmConsNovos : public QDialog {
    Q_OBJECT
public:
    TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
    ~TfrmConsNovos() override;

    int Tag = 0;

    QString Busca_campo() const;
    QString Descricao_campo_busca() const;
    db::DataSet& dados() { return *m_dados; }

signals:
    void escolhido(const QVariantMap& linha);

protected:
    void defineColunas(const QList<ColunaGrade>& colunas);
    void defineConsulta(const ConsultaFiltravel& consulta, const QString& expressaoFixa = {});
    void defineRotuloFiltro(const QString& texto);
    void abreSemFiltro();

    virtual void Filtrar();
    virtual bool podeEscolher() const { return Tag == 0; }

    void showEvent(QShowEvent* evento) override;

    QLabel* lblFiltro;
    QLineEdit* edtFiltro;
    GradeConsulta* grade;
    QPushButton* btnLocalizar;

private:
    void escolhe();

    Interacao& m_interacao;
    db::DataSet* m_dados;
    ConsultaFiltravel m_consulta;
    QString m_expressaoFixa;
};

}  // namespace tarvo::ui
