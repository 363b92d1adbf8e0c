/*
 * Drives the CONEMB filter window the way an operator would. It looks up widgets by object name,
 * clicks Generate before and after filtering, marks rows with the space bar and checks the
 * generated month file. The window's own export object gets a fixed clock, so the file can be
 * compared byte for byte with the same fixture that the export tests use.
 */
#include "ConembComBanco.h"
#include "exportacao/conemb/ui/TformFiltroCteCONEMB.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class TformFiltroCteCONEMBTest : public ConembComBanco {};

TEST_F(TformFiltroCteCONEMBTest, FiltraMarcaComEspacoEGeraOArquivoDoMes)
{
    // The window works on the fixture's database, reports to operador and runs for company 1.
    conemb::ui::TformFiltroCteCONEMB janela(*dm, operador, 1);
    // A fixed clock makes the time-dependent parts of the file match the fixture.
    janela.exportacao().agora = [] { return kAgora; };
    // The window is shown so that focus and the simulated mouse and key clicks reach its widgets.
    janela.show();
    auto* gerar = janela.findChild<QPushButton*>(QStringLiteral("btnGerar"));
    QTest::mouseClick(gerar, Qt::LeftButton);
    // Generating before any filter has run is refused with one message.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhum CT-e foi filtrado e selecionado!")});

    auto* remetente = janela.findChild<QComboBox*>(QStringLiteral("cbRemetente"));
    // findData(10) selects the combo entry whose item data is client 10.
    remetente->setCurrentIndex(remetente->findData(10));
    janela.findChild<QDateEdit*>(QStringLiteral("edtDataIni"))->setDate(QDate(2025, 3, 1));
    janela.findChild<QDateEdit*>(QStringLiteral("edtDataFim"))->setDate(QDate(2025, 3, 31));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnFiltrar")), Qt::LeftButton);
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grdCtes"));
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("42"));
    // Column 5 shows the value with a dot for thousands and a comma for decimals.
    EXPECT_EQ(grade->item(1, 5)->text(), QStringLiteral("2.345,67"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lblContagem"))->text(), QStringLiteral("2 registro(s)"));

    operador.mensagens.clear();
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhum CT-e foi selecionado!")});

    // Space marks the current row; pressing it twice on a row takes the mark off again.
    grade->setFocus();
    grade->setCurrentCell(0, 1);
    // Row 0 gets one press, which marks it.
    QTest::keyClick(grade, Qt::Key_Space);
    grade->setCurrentCell(1, 1);
    // Row 1 gets three presses: the first two cancel out and the third leaves it marked.
    QTest::keyClick(grade, Qt::Key_Space);
    QTest::keyClick(grade, Qt::Key_Space);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Checked);
    // A marked row's column 6 is drawn in white.
    EXPECT_EQ(grade->item(1, 6)->foreground().color(), QColor(Qt::white));

    operador.mensagens.clear();
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivo CONEMB gerado na pasta: ") + pastaMarco()});
    EXPECT_EQ(le(QDir(pastaMarco()).filePath(QStringLiteral("CONEMB_CONHECTOS 202503.TXT"))),
              esperado(QStringLiteral("conemb_mes_remetente.txt")));
}

}  // namespace
