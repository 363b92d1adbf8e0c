#pragma once

#include <QPrinter>

#include <functional>

namespace tarvo::impressao {

// The windows of printing: the preview and the printer dialog. The program
// uses the Qt ones (VisualizadorQt); tests put their own in.
class Visualizador {
public:
    virtual ~Visualizador() = default;
    // Shows what `pinta` paints on the printer; the user may print from there.
    virtual void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) = 0;
    // The printer dialog; false when the user cancels.
    virtual bool ConfigurarImpressora(QPrinter& impressora) = 0;
};

}  // namespace tarvo::impressao
