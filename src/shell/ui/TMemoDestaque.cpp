/*
 * A plain-text memo whose base colour follows its state: the read-only colour comes before the
 * focus colour, which comes before its own colour. Each focus in, focus out and read-only change,
 * and each change of colours, calls aplicaCor after the base class has updated that state.
 */
#include "shell/ui/TMemoDestaque.h"

namespace tarvo::ui {

// The memo's own colour is the palette base it has when built.
TMemoDestaque::TMemoDestaque(QWidget* parent)
    : QPlainTextEdit(parent),
      m_propria(palette().color(QPalette::Base)),
      m_foco(255, 255, 204),
      m_somenteLeitura(230, 230, 230)
{
    setFocusPolicy(Qt::StrongFocus);
    aplicaCor();
}

void TMemoDestaque::defineCores(const QColor& propria, const QColor& foco, const QColor& somenteLeitura)
{
    m_propria = propria;
    m_foco = foco;
    m_somenteLeitura = somenteLeitura;
    aplicaCor();
}

QColor TMemoDestaque::corAtual() const
{
    return palette().color(QPalette::Base);
}

void TMemoDestaque::focusInEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusInEvent(evento);
    aplicaCor();
}

void TMemoDestaque::focusOutEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusOutEvent(evento);
    aplicaCor();
}

void TMemoDestaque::mousePressEvent(QMouseEvent* evento)
{
    // Taking focus before the base handler means a click always gives the memo focus, and with it
    // the focus colour.
    setFocus(Qt::MouseFocusReason);
    QPlainTextEdit::mousePressEvent(evento);
}

void TMemoDestaque::changeEvent(QEvent* evento)
{
    QPlainTextEdit::changeEvent(evento);
    if (evento->type() == QEvent::ReadOnlyChange)
        aplicaCor();
}

void TMemoDestaque::aplicaCor()
{
    const QColor cor = isReadOnly() ? m_somenteLeitura : hasFocus() ? m_foco : m_propria;
    QPalette paleta = palette();
    // Returns early when the colour is already right, so an unchanged state causes no palette
    // change.
    if (paleta.color(QPalette::Base) == cor)
        return;
    paleta.setColor(QPalette::Base, cor);
    setPalette(paleta);
}

}  // namespace tarvo::ui
