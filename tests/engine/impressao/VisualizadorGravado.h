/*
 * Test double of Visualizador. Visualizar counts previews, records the printer's copy count, sends
 * the printer's output to the PDF path given at construction, and paints into it at once.
 * ConfigurarImpressora counts calls and always answers false, while the dialog flag and status
 * messages are kept so tests can check them.
 */
#pragma once

#include "engine/impressao/Visualizador.h"

#include <QPrinter>
#include <QStringList>

namespace tarvo::teste {

// Records what the component asks of the windows and lets the preview paint into a PDF.
class VisualizadorGravado : public impressao::Visualizador {
public:
    explicit VisualizadorGravado(QString pdf) : pdf_(std::move(pdf)) {}
    void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) override
    {
        ++previas;
        copias = impressora.copyCount();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf_);
        pinta(impressora);
    }
    bool ConfigurarImpressora(QPrinter&) override
    {
        ++dialogos;
        return false;
    }
    void setDialogoAoImprimir(bool dialogo) override { dialogoAoImprimir = dialogo; }
    void Status(const QString& mensagem) override { status << mensagem; }
    int previas = 0, dialogos = 0, copias = 0;
    bool dialogoAoImprimir = false;
    QStringList status;

private:
    QString pdf_;
};

}  // namespace tarvo::teste
