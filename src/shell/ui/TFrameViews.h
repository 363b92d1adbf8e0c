#pragma once

#include "shell/ui/FonteVisoes.h"

#include <QWidget>
#include <map>

class QAbstractItemModel;
class QComboBox;
class QStandardItemModel;

namespace tarvo::db {
class Conexao;
class DataSet;
}  // namespace tarvo::db

namespace tarvo::ui {

class ModeloDataSet;

// The shared drop-down look-up views, embedded invisibly in the windows that need them. A
// window creates the frame, opens the views it uses (abre), ties its combos to them
// (ligaCombo) and the frame closes them when it is destroyed with the window. The lists read
// from the database take their statements from the given source.
class TFrameViews : public QWidget {
    Q_OBJECT
public:
    using Visao = ui::Visao;

    TFrameViews(db::Conexao& conexao, const FonteVisoes& fonte, QWidget* parent = nullptr);
    ~TFrameViews() override;

    void abre(Visao visao);
    void fecha(Visao visao);
    QAbstractItemModel* modelo(Visao visao);
    db::DataSet* dados(Visao visao);  // null for the views held in memory

    // The combo lists the view in a grid popup and shows the given column.
    void ligaCombo(QComboBox* combo, Visao visao, int colunaTexto = 0);

private:
    struct VisaoAberta {
        db::DataSet* dados = nullptr;
        QAbstractItemModel* modelo = nullptr;
    };
    VisaoAberta& prepara(Visao visao);

    db::Conexao& m_conexao;
    const FonteVisoes& m_fonte;
    std::map<Visao, VisaoAberta> m_visoes;
};

}  // namespace tarvo::ui
