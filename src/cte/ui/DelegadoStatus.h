#pragma once

#include <QStyledItemDelegate>

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

// Draws the status icons of a CT-e list row at their offsets, one pixel below the cell's top.
class DelegadoStatus : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegadoStatus(db::DataSet& dados, QObject* parent = nullptr);
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

private:
    db::DataSet& m_dados;
};

}  // namespace tarvo::ui
