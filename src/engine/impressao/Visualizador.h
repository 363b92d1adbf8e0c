#pragma once

#include <QPrinter>
#include <QString>

#include <functional>

namespace tarvo::impressao {

// The windows of printing: the preview, the printer dialog and the progress of a report. The
// program uses the Qt ones (VisualizadorQt); tests put their own in.
class Visualizador {
public:
    virtual ~Visualizador() = default;
    // Shows what `pinta` paints on the printer; the user may print from there, choosing the
    // printer first when dialogoAoImprimir is set.
    virtual void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta,
                            bool dialogoAoImprimir) = 0;
    // The printer dialog; false when the user cancels.
    virtual bool ConfigurarImpressora(QPrinter& impressora) = 0;
    // Progress while a report is drawn: one message per sheet, an empty one when it ends.
    virtual void Status(const QString& mensagem) = 0;
};

}  // namespace tarvo::impressao
