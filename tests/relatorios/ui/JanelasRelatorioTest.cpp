/*
 * Drives two report windows through their widgets the way an operator would, with a
 * VisualizadorGravado in place of the preview whose previas counter and PDF file the tests check
 * afterwards. The RelatoriosComBanco fixture provides the database, which each test fills with
 * clients, CT-e and services before opening a window. Message boxes are modal and block the call
 * that raised them, so a test arms fechaProximaMensagem just before such an action. The timer then
 * copies every label of the box into mensagensVistas and presses Enter, which lets the blocked
 * call return.
 */
#include "relatorios/RelatoriosComBanco.h"

#include "engine/impressao/VisualizadorGravado.h"
#include "relatorios/ui/TfrmRelStatusPeriodo.h"
#include "relatorios/ui/TfrmRelViagem.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class JanelasRelatorioTest : public RelatoriosComBanco {
protected:
    // Answers the next message dialog with Enter, keeping its text.
    void fechaProximaMensagem()
    {
        // The 200 ms delay gives the blocking dialog time to open before the lambda looks for it.
        // The timer fires once, so it answers a single dialog and must be armed again for the next
        // one. If no modal widget is active at that moment, it records and presses nothing.
        QTimer::singleShot(200, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                for (const QLabel* rotulo : modal->findChildren<QLabel*>())
                    mensagensVistas << rotulo->text();
                QTest::keyClick(modal, Qt::Key_Return);
            }
        });
    }
    // Collects the labels of every dialog answered during the test, so the checks count matches
    // with filter instead of comparing the whole list.
    QStringList mensagensVistas;
};

// The operator types the period and a sender by code, moves on with Enter and the preview
// shows the CT-e of that sender; an unknown code says so and returns to "0 - Todos".
TEST_F(JanelasRelatorioTest, StatusCteComFiltroDeRemetenteDigitado)
{
    // Two senders, each with one CT-e on the same day, so a filter on sender 44 must keep exactly
    // one of them.
    cliente(44, QStringLiteral("REMETENTE UM"));
    cliente(45, QStringLiteral("REMETENTE DOIS"));
    const QDate dia(2026, 5, 10);
    cte(1, dia, {{QStringLiteral("COD_REMETENTE"), 44}});
    cte(2, dia, {{QStringLiteral("COD_REMETENTE"), 45}});
    servico(1, 1, 10);

    relatorios::TfrmRelStatusPeriodo janela(*dm, relatorios::TipoStatus::Cte);
    const QString pdf = home.arquivo(QStringLiteral("previa.pdf"));
    auto visualizador = std::make_shared<VisualizadorGravado>(pdf);
    janela.defineVisualizador(visualizador);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* ini = janela.findChild<QDateEdit*>(QStringLiteral("edtDataIni"));
    auto* fim = janela.findChild<QDateEdit*>(QStringLiteral("edtDataFim"));
    auto* codigo = janela.findChild<QLineEdit*>(QStringLiteral("edtCodRemetente"));
    auto* nome = janela.findChild<QLineEdit*>(QStringLiteral("edtNomeRemetente"));
    // The window opens on today's date with focus on the start date, which is where the keyboard
    // path begins.
    EXPECT_EQ(ini->date(), QDate::currentDate());
    EXPECT_TRUE(ini->hasFocus());

    ini->setDate(dia.addDays(-1));
    // Enter moves focus to the next field, as the check on the end date shows.
    QTest::keyClick(ini, Qt::Key_Return);
    EXPECT_TRUE(fim->hasFocus());
    fim->setDate(dia.addDays(1));

    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("99"));
    // Armed before Enter because the unknown code 99 raises a modal message that would otherwise
    // block keyClick.
    fechaProximaMensagem();
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(mensagensVistas.filter(QStringLiteral("Remetente não cadastrado")).size(), 1)
        << mensagensVistas.join('|').toStdString();
    EXPECT_EQ(codigo->text(), QStringLiteral("0"));
    EXPECT_EQ(nome->text(), QStringLiteral("Todos"));

    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("44"));
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(nome->text(), QStringLiteral("REMETENTE UM"));
    // When TARVO_CAPTURA holds a file path, a screenshot of the filled window is saved there; when
    // it is unset, nothing is saved.
    if (const QByteArray captura = qgetenv("TARVO_CAPTURA"); !captura.isEmpty())
        janela.grab().save(QString::fromLocal8Bit(captura));

    janela.findChild<QPushButton*>(QStringLiteral("btnVisualizar"))->click();
    ASSERT_EQ(visualizador->previas, 1);
    // The pages are joined into one string so the checks can find the header and the numbers on
    // any page.
    const QString texto = paginasPdf(pdf).join(QString());
    EXPECT_TRUE(texto.contains(QStringLiteral("Remetente: 44 - REMETENTE UM"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1001")));
    EXPECT_FALSE(texto.contains(QStringLiteral("1002")));
}

// A plate fragment that matches no vehicle stops the trip report with "Placa inválida!".
TEST_F(JanelasRelatorioTest, PlacaQueNaoExisteParaORelatorioDeViagem)
{
    // The test expects the fragment ZZZ to match no vehicle in this database.
    relatorios::TfrmRelViagem janela(*dm);
    auto visualizador = std::make_shared<VisualizadorGravado>(home.arquivo(QStringLiteral("viagem.pdf")));
    janela.defineVisualizador(visualizador);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    auto* placa = janela.findChild<QLineEdit*>(QStringLiteral("edtPlaca"));
    placa->setText(QStringLiteral("ZZZ"));
    fechaProximaMensagem();
    janela.findChild<QPushButton*>(QStringLiteral("btnVisualizar"))->click();
    EXPECT_EQ(mensagensVistas.filter(QStringLiteral("Placa inválida!")).size(), 1);
    // The rejected plate is cleared, and no preview is produced.
    EXPECT_EQ(placa->text(), QString());
    EXPECT_EQ(visualizador->previas, 0);

    // "Sintético" clears and disables the cost-centre and product filters.
    auto* conta = janela.findChild<QLineEdit*>(QStringLiteral("edtConta"));
    // This account is filled first so the next step can show that Sintético empties it.
    conta->setText(QStringLiteral("301001"));
    janela.findChild<QRadioButton*>(QStringLiteral("rbSintetico"))->setChecked(true);
    EXPECT_EQ(conta->text(), QString());
    EXPECT_FALSE(conta->isEnabled());
    janela.findChild<QPushButton*>(QStringLiteral("btnVisualizar"))->click();
    // The plate is empty after the earlier failure and the account filter is off, so this preview
    // goes through.
    EXPECT_EQ(visualizador->previas, 1);
}

}  // namespace
