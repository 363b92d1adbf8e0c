#pragma once

class QWidget;

namespace tarvo::ui {

// Whether the window is the front one of the main window's area (true outside an area). A
// window shown behind the front one must not take the focus: the area would bring it forward.
bool janelaNaFrente(const QWidget* janela);

}  // namespace tarvo::ui
