/*
 * Drives the trip registration window against a seeded database: vehicle 7 with its plate, an
 * earlier trip 1 for that vehicle ending at km 125400, and one cost centre, code 3, account
 * 101001, flagged as fuel. The single test follows one keyboard session in order: start a new
 * trip, pick the vehicle by code and through the F2 look-up, save, then add a cost entry. Each
 * step checks the screen, the last message shown or the rows written.
 */
#include "shell/login/JanelaComBanco.h"
#include "viagens/ui/TfrmCadViagem.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

using namespace tarvo;

namespace {

class TfrmCadViagemTest : public teste::JanelaComBanco<ui::TfrmCadViagem> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        // Company 1 matches the COD_EMP of every seeded row, so the window's queries find them.
        contexto().vCodEmpresa = 1;
        home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA) VALUES (7, 1, 'ABC1D23')"));
        home.executa(
            QStringLiteral("INSERT INTO VIAGEM (COD_VIAGEM, COD_EMP, COD_VEICULO, DATA_SAIDA, DATA_RETORNO, "
                           "KM_INICIAL, KM_FINAL) VALUES (1, 1, 7, '2026-01-05', '2026-01-09', 124000, 125400)"));
        // Clearing the table leaves the seeded fuel centre as the only cost centre the entries can
        // find.
        home.executa(QStringLiteral("DELETE FROM CENTRO_CUSTO"));
        home.executa(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, COMBUSTIVEL) VALUES "
            "(3, 'DIESEL', '101001', 'A', 'D', 0, 'S')"));
    }
};

// A new trip by keyboard: the vehicle brings the odometer of its last trip, saving numbers the
// trip and opens the entries; a fuel entry needs its litres.
TEST_F(TfrmCadViagemTest, NovaViagemComLancamentoDeCombustivel)
{
    abre();
    clica("novo");
    EXPECT_FALSE(filho<QGroupBox>("pnlLancamento")->isEnabled());
    escolhe("cbOrigem", 1);
    escolhe("cbDestino", 2);
    digita("edtVeiculo", QStringLiteral("7"));
    // 125400 is KM_FINAL of trip 1, the vehicle's last trip.
    EXPECT_EQ(filho<QLineEdit>("edtKmInicial")->text(), QStringLiteral("125400"));
    digita("edtVeiculo", QStringLiteral("9"));
    // Code 9 has no VEICULOS row, so the window warns and empties the box.
    EXPECT_EQ(mensagens().last(), QStringLiteral("Veículo não cadastrado"));
    EXPECT_TRUE(filho<QLineEdit>("edtVeiculo")->text().isEmpty());
    // F2 in the vehicle box opens its look-up.
    QTimer::singleShot(0, [] {
        // The timer fires inside the modal look-up's own event loop, because the F2 key press
        // below does not return until that dialog closes.
        auto* consulta = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        QTest::mouseClick(consulta->findChild<QPushButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    });
    filho<QLineEdit>("edtVeiculo")->setFocus();
    QTest::keyClick(filho<QLineEdit>("edtVeiculo"), Qt::Key_F2);
    EXPECT_EQ(filho<QLineEdit>("edtVeiculo")->text(), QStringLiteral("7"));
    EXPECT_EQ(filho<QLabel>("lblPlaca")->text(), QStringLiteral("ABC1D23"));
    // Once the modal look-up closes, the window is activated again and awaited, so the save click
    // reaches an active window.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.data()));
    clica("gravar");
    // Trip 1 is already seeded, so the new trip is numbered 2.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT MAX(COD_VIAGEM) FROM VIAGEM WHERE COD_EMP = 1")).toInt(), 2);
    ASSERT_TRUE(filho<QGroupBox>("pnlLancamento")->isEnabled());

    digita("edtCentroCusto", QStringLiteral("101"));
    // "101" is refused with the third-level message; the full form "1.01.001" is accepted.
    EXPECT_EQ(mensagens().last(), QStringLiteral("Permitido somente lançamento de 3º nível!"));
    digita("edtCentroCusto", QStringLiteral("1.01.001"));
    digita("edtValor", QStringLiteral("360,00"));
    clica("btnSalvaLancamento");
    // A fuel cost centre with no quantity is rejected, so the entry is saved only after the litres
    // are typed.
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("Centro de Custo Combustível!")));
    digita("edtQuantidade", QStringLiteral("60"));
    clica("btnSalvaLancamento");
    auto* grade = filho<QTableWidget>("grdLancamentos");
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("1.01.001"));
    EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("DEBITO"));
    EXPECT_EQ(grade->item(0, 7)->text(), QStringLiteral("360,00"));
    // The stored row keeps the fuel flag and the quantity, here "S:60".
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COMBUSTIVEL || ':' || CAST(QUANTIDADE AS INTEGER) FROM ITENS_VIAGEM "
                                        "WHERE COD_VIAGEM = 2 AND COD_EMP = 1")),
              QStringLiteral("S:60"));
    // Setting TARVO_CAPTURA to a file path saves a screenshot of the finished window there.
    if (const QByteArray captura = qgetenv("TARVO_CAPTURA"); !captura.isEmpty())
        janela->grab().save(QString::fromLocal8Bit(captura));
}

}  // namespace
