/*
 * Drives the SPED EFD generation window as an operator would, on a database seeded with one client
 * and one authorized CT-e. defineAbrePasta replaces the window's folder opener, so the test
 * records each folder instead of opening it. The first half types a one-month period and presses
 * Enter. The second widens the period past the month and clicks the button, while a timer answers
 * the refusal dialog. The count of recorded folders links both halves: it must still be one after
 * the refusal.
 */
#include "exportacao/sped/SpedComBanco.h"

#include "exportacao/sped/ui/TfrmGeraSped.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class TfrmGeraSpedTest : public SpedComBanco {};

// The operator gives the period and presses Enter: the file is made and its
// folder opened; a period over two months stays a message and nothing is opened.
TEST_F(TfrmGeraSpedTest, PeriodoDigitadoGeraEAbreAPasta)
{
    insere(QStringLiteral("CLIENTE"),
           {{QStringLiteral("COD_CLI"), 42}, {QStringLiteral("NOME_CLI"), QStringLiteral("TOMADOR")}});
    // The CT-e is dated 2 April 2026, so it falls inside the April period typed below.
    cteAutorizado(1, 10, QDateTime(QDate(2026, 4, 2), QTime(8, 0)),
                  QStringLiteral("35260411222333000181570010000000101000000011"));
    sped::TfrmGeraSped janela(*dm, 1);
    QList<QUrl> abertas;
    // Each folder the window would open is appended here, so the count tells how many generations
    // finished.
    janela.defineAbrePasta([&abertas](const QUrl& pasta) { abertas << pasta; });
    janela.resize(420, janela.height());
    janela.show();
    janela.activateWindow();
    // Key clicks go to the focused widget, so the window must be active before any of them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    const QDate hoje = QDate::currentDate();
    auto* ini = janela.findChild<QDateEdit*>(QStringLiteral("edtIni"));
    auto* fim = janela.findChild<QDateEdit*>(QStringLiteral("edtFim"));
    // The window opens on the whole current month, from the 1st to daysInMonth; in February 2028
    // that is the 1st to the 29th.
    EXPECT_EQ(ini->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(fim->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));

    ini->setDate(QDate(2026, 4, 1));
    fim->setDate(QDate(2026, 4, 30));
    fim->setFocus();
    // Enter on the end date starts generation, and the assertions right after rely on it having
    // finished by the time keyClick returns.
    QTest::keyClick(fim, Qt::Key_Return);

    ASSERT_EQ(abertas.size(), 1) << relato();
    // Both sides are compared as QDir rather than as URL text, and the folder must be SPED_EFD
    // under the temporary home.
    EXPECT_EQ(QDir(abertas.first().toLocalFile()), QDir(home.arquivo(QStringLiteral("SPED_EFD"))));
    // An empty result from verificacao means the generated file passed its check.
    EXPECT_EQ(verificacao(janela.ultimoArquivo()), QString());
    auto* status = janela.findChild<QLabel*>(QStringLiteral("lblStatus"));
    // The status names the file with a prefix that starts with 11222333000181, the same digits as
    // in the CT-e key, followed by _SPEDEFD_.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Concluido... 11222333000181_SPEDEFD_")));
    auto* progresso = janela.findChild<QProgressBar*>(QStringLiteral("pgStatus"));
    EXPECT_EQ(progresso->value(), progresso->maximum());
    // Setting TARVO_CAPTURA to a file path saves a picture of the finished window there.
    if (const QByteArray captura = qgetenv("TARVO_CAPTURA"); !captura.isEmpty())
        janela.grab().save(QString::fromLocal8Bit(captura));

    // 1 April to 31 May spans two months, which the window must refuse.
    fim->setDate(QDate(2026, 5, 31));
    // The refusal's message dialog is read and closed as soon as it shows.
    QString aviso;
    // The message box is modal, so click() below stays inside its event loop until it closes. Only
    // a timer polling every 50 ms can read the box and accept it from there.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&aviso] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        for (const QLabel* rotulo : dialogo->findChildren<QLabel*>())
            aviso += rotulo->text();
        dialogo->accept();
    });
    vigia.start(50);
    auto* botao = janela.findChild<QPushButton*>(QStringLiteral("btnGeraSpedEFD"));
    botao->click();
    EXPECT_TRUE(aviso.contains(QStringLiteral("O período do arquivo deve estar dentro de um único mês!")))
        << aviso.toStdString();
    // The refusal opened no folder and left the button usable again.
    EXPECT_EQ(abertas.size(), 1);
    EXPECT_TRUE(botao->isEnabled());
}

}  // namespace
