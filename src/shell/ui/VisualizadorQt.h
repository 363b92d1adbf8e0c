#pragma once

#include "engine/impressao/Visualizador.h"

#include <memory>

class QProgressDialog;

namespace tarvo::ui {

// Preview in a print-preview window, printer choice in QPrintDialog, progress in a small
// window (only in a program with widgets).
class VisualizadorQt : public impressao::Visualizador {
public:
    VisualizadorQt();
    ~VisualizadorQt() override;
    void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) override;
    void setDialogoAoImprimir(bool dialogo) override { dialogoAoImprimir_ = dialogo; }
    bool ConfigurarImpressora(QPrinter& impressora) override;
    void Status(const QString& mensagem) override;

private:
    bool dialogoAoImprimir_ = true;
    std::unique_ptr<QProgressDialog> status_;
};

}  // namespace tarvo::ui
