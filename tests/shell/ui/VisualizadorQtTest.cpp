#include "shell/ui/VisualizadorQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

using namespace tarvo::ui;

namespace {

// The label of the progress window on the screen; empty when there is none.
QString progressoNaTela()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            return p->labelText();
    return {};
}

}  // namespace

// The Qt previews paint the report with the component's routine, with and without the printer
// dialog on printing, and close without printing; the progress window shows its message and goes.
TEST(VisualizadorQt, PreviasEProgresso)
{
    for (const bool dialogo : {true, false}) {
        SCOPED_TRACE(dialogo);
        VisualizadorQt janelas;
        janelas.setDialogoAoImprimir(dialogo);
        QPrinter impressora(QPrinter::HighResolution);
        int pinturas = 0;
        QTimer::singleShot(0, [] {
            if (QWidget* janela = QApplication::activeModalWidget())
                janela->close();
        });
        janelas.Visualizar(impressora, [&pinturas](QPrinter&) { ++pinturas; });
        EXPECT_GE(pinturas, 1);
    }
    VisualizadorQt janelas;
    janelas.Status(QStringLiteral("Gerando relatório, folha 2"));
    EXPECT_EQ(progressoNaTela(), QStringLiteral("Gerando relatório, folha 2"));
    janelas.Status({});
    EXPECT_TRUE(progressoNaTela().isEmpty());
}
