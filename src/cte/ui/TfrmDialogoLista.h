#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>

class QFormLayout;

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

class VinculoCampos;

// The small modal dialog of a CT-e list: its fields bound to the list's row being inserted or
// edited, "Salvar" (accept: the opener posts) and "Cancelar". A field is found by the name
// "edt" + its column.
class TfrmDialogoLista : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Texto, Inteiro, Decimal, Data, Opcoes, Memo };
    struct Campo {
        QString rotulo;
        QString coluna;
        Tipo tipo = Tipo::Texto;
        QList<QPair<QString, QVariant>> opcoes = {};
        int tamanho = 0;
    };
    struct Definicao {
        QString classe;  // object name of the dialog
        QString titulo;
        QList<Campo> campos;
    };

    TfrmDialogoLista(const Definicao& definicao, db::DataSet& dados, QWidget* parent = nullptr);

    QWidget* campo(const QString& coluna) const;
    // A further row below the fields (a name shown next to a code, for instance).
    void acrescentaLinha(const QString& rotulo, QWidget* widget);
    db::DataSet& dados() { return m_dados; }

private:
    db::DataSet& m_dados;
    VinculoCampos* m_vinculo;
    QFormLayout* m_form;
};

}  // namespace tarvo::ui
