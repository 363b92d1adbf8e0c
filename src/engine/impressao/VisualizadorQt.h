#pragma once

#include "engine/impressao/Visualizador.h"

namespace tarvo::impressao {

// Preview in QPrintPreviewDialog, printer choice in QPrintDialog.
class VisualizadorQt : public Visualizador {
public:
    void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) override;
    bool ConfigurarImpressora(QPrinter& impressora) override;
};

}  // namespace tarvo::impressao
