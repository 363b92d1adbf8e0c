/*
 * Finds the nearest sub-window containing the widget and reports whether its area shows it in
 * front.
 */
#include "shell/ui/JanelaNaFrente.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarvo::ui {

bool janelaNaFrente(const QWidget* janela)
{
    // The walk stops at the first QMdiSubWindow found. A sub-window outside any area, or a widget
    // inside none, counts as in front.
    for (const QWidget* w = janela->parentWidget(); w; w = w->parentWidget())
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            return !sub->mdiArea() || sub->mdiArea()->currentSubWindow() == sub;
    return true;
}

}  // namespace tarvo::ui
