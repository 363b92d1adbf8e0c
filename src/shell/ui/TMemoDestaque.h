#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace tarvo::ui {

// A memo that takes the focus when clicked, is painted in a highlight colour while focused
// (its own colour again on exit), in a read-only colour while read-only, and carries a
// "required" flag for the window's checks.
class TMemoDestaque : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoDestaque(QWidget* parent = nullptr);

    bool Obrigatorio = false;

    void defineCores(const QColor& propria, const QColor& foco, const QColor& somenteLeitura);
    QColor corAtual() const;

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void aplicaCor();

    QColor m_propria;
    QColor m_foco;
    QColor m_somenteLeitura;
};

}  // namespace tarvo::ui
