#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo::ui {

// The inputs the register windows build over and over, named for the tests.
QLineEdit* caixaMaiuscula(const QString& nome, int tamanho, QWidget* pai);
QLineEdit* caixaCodigo(const QString& nome, QWidget* pai);  // read-only, out of the tab order
QComboBox* comboOpcoes(const QString& nome, const QList<QPair<QString, QVariant>>& opcoes, QWidget* pai);
QComboBox* comboUF(const QString& nome, QWidget* pai);
QDateEdit* caixaData(const QString& nome, QWidget* pai);
// A button that Enter in the window does not press.
QPushButton* botaoAcao(const QString& nome, const QString& texto, QWidget* pai);

}  // namespace tarvo::ui
