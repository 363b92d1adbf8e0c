#pragma once

#include "cte/cartacorrecao/CatalogoCorrecao.h"

#include <QDialog>

class QLineEdit;

namespace tarvo {
class Interacao;
}
namespace tarvo::db {
class Conexao;
class DataSet;
}  // namespace tarvo::db
namespace tarvo::ui {
class GradeConsulta;
}

namespace tarvo::cte {

// "Habilitar Campos da Carta de Correção": every field of the catalogue with its group, filtered
// as typed by group, field or description; a click offers the field for correction or stops
// offering it. Fields not offered are drawn in grey.
class TfrmAtivaCamposCorrecao : public QDialog {
    Q_OBJECT
public:
    TfrmAtivaCamposCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);

    db::DataSet& dados() { return *m_dados; }
    ui::GradeConsulta* grade() const { return m_grade; }
    QLineEdit* filtro() const { return m_filtro; }

    void alternaAtual();

private:
    void filtra();

    Interacao& m_interacao;
    CatalogoCorrecao m_catalogo;
    db::DataSet* m_dados;
    QLineEdit* m_filtro;
    ui::GradeConsulta* m_grade;
};

}  // namespace tarvo::cte
