/*
 * Implements the print visualizer with Qt widgets. Visualizar calls pinta whenever the preview
 * asks for pages, and ConfigurarImpressora reports whether the printer dialog was accepted. Status
 * keeps one busy window open between messages until an empty message closes it.
 */
#include "shell/ui/VisualizadorQt.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::ui {

VisualizadorQt::VisualizadorQt() = default;
VisualizadorQt::~VisualizadorQt() = default;

void VisualizadorQt::Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta)
{
    // Uses Qt's own preview window, whose print action asks for a printer first.
    if (dialogoAoImprimir_) {
        QPrintPreviewDialog janela(&impressora);
        QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela,
                         [&pinta](QPrinter* destino) { pinta(*destino); });
        janela.exec();
        return;
    }
    // The print button prints on the printer already chosen.
    QDialog janela;
    janela.setWindowTitle(QStringLiteral("Visualização da impressão"));
    auto* previa = new QPrintPreviewWidget(&impressora, &janela);
    QObject::connect(previa, &QPrintPreviewWidget::paintRequested, &janela,
                     [&pinta](QPrinter* destino) { pinta(*destino); });
    auto* barra = new QToolBar(&janela);
    barra->addAction(QStringLiteral("Imprimir"), &janela, [previa, &janela] {
        previa->print();
        // The window closes as soon as the pages have been sent.
        janela.accept();
    });
    barra->addAction(QStringLiteral("Ampliar"), previa, [previa] { previa->zoomIn(); });
    barra->addAction(QStringLiteral("Reduzir"), previa, [previa] { previa->zoomOut(); });
    barra->addAction(QStringLiteral("Fechar"), &janela, &QDialog::reject);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(barra);
    layout->addWidget(previa);
    janela.resize(900, 700);
    janela.exec();
}

bool VisualizadorQt::ConfigurarImpressora(QPrinter& impressora)
{
    QPrintDialog janela(&impressora);
    return janela.exec() == QDialog::Accepted;
}

void VisualizadorQt::Status(const QString& mensagem)
{
    if (mensagem.isEmpty()) {
        status_.reset();
        return;
    }
    // Without a QApplication no widget can be created, so the message is dropped.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!status_) {
        status_ = std::make_unique<QProgressDialog>();
        status_->setWindowTitle(QStringLiteral("Impressão"));
        status_->setCancelButton(nullptr);
        // A range of 0 to 0 shows a busy indicator without a percentage.
        status_->setRange(0, 0);
        status_->setMinimumDuration(0);
        status_->show();
    }
    status_->setLabelText(mensagem);
    // Lets the window repaint while keeping the operator's clicks and keys out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tarvo::ui
