#pragma once

#include "cte/transmissao/ErrosValidacao.h"

#include <QDialog>

class QPlainTextEdit;
class QStackedWidget;
class QTreeWidget;

namespace tarvo::ui {

// The validation-errors window: the fields the errors point at in a tree ("Campo",
// "Detalhes") and the complete error in a memo; F10 switches between the two.
class TfrmErrosValidacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmErrosValidacao(QWidget* parent = nullptr);

    // Creates the window with the alert lines and the complete error, shows it modally and frees
    // it. `Erros` is not used.
    static void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto,
                          QWidget* parent = nullptr);

    void carrega(const QString& Alertas, const QString& ErroCompleto);
    const cte::ErrosValidacao& erros() const { return m_erros; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    cte::ErrosValidacao m_erros;
    QStackedWidget* m_paginas;
    QTreeWidget* m_arvore;
    QPlainTextEdit* m_memo;
};

}  // namespace tarvo::ui
