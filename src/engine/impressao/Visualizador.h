#pragma once

#include <QPrinter>
#include <QString>

#include <functional>

namespace tarvo::impressao {

// The windows of printing: the preview, the printer dialog and the progress of a report. The
// program gives its Qt ones (ui::VisualizadorQt); tests put their own in.
class Visualizador {
public:
    virtual ~Visualizador() = default;
    // Shows what `pinta` paints on the printer; the user may print from there.
    virtual void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) = 0;
    // Whether the preview's print button asks for the printer first; a preview that always
    // asks ignores it.
    virtual void setDialogoAoImprimir(bool) {}
    // The printer dialog; false when the user cancels.
    virtual bool ConfigurarImpressora(QPrinter& impressora) = 0;
    // Progress while a report is drawn: one message per sheet, an empty one when it ends;
    // nothing unless the windows show it.
    virtual void Status(const QString&) {}
};

}  // namespace tarvo::impressao
