/*
 * Implements the preview and printer choice with Qt's modal dialogs; each call builds its dialog
 * on the stack and blocks until it closes.
 */
#include "engine/impressao/VisualizadorQt.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace tarvo::impressao {

void VisualizadorQt::Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta)
{
    QPrintPreviewDialog janela(&impressora);
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela,
                     [&pinta](QPrinter* destino) { pinta(*destino); });
    janela.exec();
}

bool VisualizadorQt::ConfigurarImpressora(QPrinter& impressora)
{
    QPrintDialog janela(&impressora);
    return janela.exec() == QDialog::Accepted;
}

}  // namespace tarvo::impressao
