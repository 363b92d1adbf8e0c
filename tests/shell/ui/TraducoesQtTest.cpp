#include "shell/ui/TraducoesQt.h"

#include <QTranslator>
#include <gtest/gtest.h>

// Qt's file and print dialogs speak Portuguese once the translation is installed.
TEST(TraducoesQt, DialogosDoQtEmPortugues)
{
    QObject dono;
    QTranslator* traducao = tarvo::ui::carregaTraducaoQt(&dono);
    ASSERT_NE(traducao, nullptr) << "instale qt6-translations-l10n (scripts/dependencias.sh)";
    EXPECT_EQ(traducao->translate("QFileDialog", "File &name:"), QStringLiteral("&Nome do arquivo:"));
    EXPECT_EQ(traducao->translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Visualizar impressão"));
}
