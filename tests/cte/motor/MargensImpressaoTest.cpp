/*
 * Tests that ConfiguraMargens reads the margins from ConfigImpressao.ini in the given folder, puts
 * them on the main report and on each report in the list, and writes the resulting margins back to
 * the file using comma decimals.
 */
#include "cte/motor/MargensImpressao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

// Margins come from the installation's file (either decimal separator; an unreadable value
// keeps the report's own), go to every report and back to the file.
TEST(MargensImpressao, DoArquivoParaOsRelatorios)
{
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).filePath(QStringLiteral("ConfigImpressao.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Left uses a comma and top uses a dot, so both separators are read. Right is "abc", which
        // cannot be read. Bottom is absent from the file.
        f.write("[MARGENS]\r\nMargemEsquerda=25,5\r\nMargemSuperior=20.25\r\nMargemDireita=abc\r\n");
    }
    impressao::TFiscDFeReport principal(pasta.path());
    principal.MargemDireita = 5.1;
    principal.MargemInferior = 8;
    impressao::TFiscDFeReport outro(pasta.path());
    outro.MargemEsquerda = 1;
    cte::ConfiguraMargens(pasta.path(), principal, {&outro});
    EXPECT_DOUBLE_EQ(principal.MargemEsquerda, 25.5);
    EXPECT_DOUBLE_EQ(principal.MargemSuperior, 20.25);
    // The unreadable "abc" leaves the 5.1 set on the report, and the bottom margin keeps its 8.
    EXPECT_DOUBLE_EQ(principal.MargemDireita, 5.1);
    EXPECT_DOUBLE_EQ(principal.MargemInferior, 8);
    EXPECT_DOUBLE_EQ(outro.MargemEsquerda, 25.5);
    EXPECT_DOUBLE_EQ(outro.MargemSuperior, 20.25);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString escrito = QString::fromLatin1(f.readAll());
    // Every value is written back with a comma, including 20.25, which was read with a dot. The
    // report's own right and bottom margins are added to the file.
    for (const char* linha : {"MargemEsquerda=25,5", "MargemSuperior=20,25", "MargemDireita=5,1", "MargemInferior=8"})
        EXPECT_TRUE(escrito.contains(QLatin1String(linha))) << linha;
}
