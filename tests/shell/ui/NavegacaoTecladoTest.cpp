/*
 * Tests the keyboard helpers on a form whose widgets are created in a different order from the one
 * they are laid out in. A wrong tab order would therefore show in the path that Enter takes. The
 * fixture lays everything out first, then orders the tabs, takes read-only boxes out of the chain
 * and installs the Enter/F2 handling. The tests follow the focus by object name.
 */
#include "shell/ui/NavegacaoTeclado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tarvo::ui;

namespace {

// A form whose controls are created in another order than they are laid out, with a read-only
// box, a look-up button, a box with an Enter of its own and a memo.
struct Formulario {
    Formulario()
    {
        janela = std::make_unique<QWidget>();
        // Created first but laid out fifth, so creation order alone would send the focus here too
        // early.
        auto* depois = new QLineEdit(janela.get());
        depois->setObjectName(QStringLiteral("edtDepois"));
        codigo = new QLineEdit(janela.get());
        codigo->setObjectName(QStringLiteral("edtCodigo"));
        auto* leitura = new QLineEdit(janela.get());
        leitura->setObjectName(QStringLiteral("edtLeitura"));
        leitura->setReadOnly(true);
        auto* combo = new QComboBox(janela.get());
        combo->setObjectName(QStringLiteral("cbTipo"));
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        auto* grupo = new QGroupBox(janela.get());
        auto* marca = new QCheckBox(grupo);
        marca->setObjectName(QStringLiteral("chkMarca"));
        (new QVBoxLayout(grupo))->addWidget(marca);
        memo = new QPlainTextEdit(janela.get());
        memo->setObjectName(QStringLiteral("memObs"));
        filtro = new QLineEdit(janela.get());
        filtro->setObjectName(QStringLiteral("edtFiltro"));
        // This box keeps Enter for itself (returnPressed) instead of moving on.
        mantemEnterProprio(filtro);
        consulta = new QPushButton(QStringLiteral("..."), janela.get());
        // F2 in the code box clicks the look-up button.
        ligaConsultaF2(codigo, consulta);

        auto* form = new QFormLayout(janela.get());
        form->addRow(QStringLiteral("Código"), codigo);
        form->addRow(QStringLiteral("Leitura"), leitura);
        form->addRow(QStringLiteral("Tipo"), combo);
        form->addRow(grupo);
        form->addRow(QStringLiteral("Depois"), depois);
        form->addRow(QStringLiteral("Obs"), memo);
        form->addRow(QStringLiteral("Filtro"), filtro);
        form->addRow(consulta);
        ordenaTabulacao(janela.get());
        pulaSomenteLeitura(janela.get());
        instalaNavegacaoTeclado(janela.get());
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    std::unique_ptr<QWidget> janela;
    QLineEdit* codigo;
    QPlainTextEdit* memo;
    QLineEdit* filtro;
    QPushButton* consulta;
};

// Enter walks the controls in the order they are laid out, past the read-only box, into the
// group box; the memo keeps its Enter.
TEST(NavegacaoTeclado, EnterSegueAOrdemVisual)
{
    Formulario f;
    // The first field follows the layout: the code box, not edtDepois, which was created first.
    EXPECT_EQ(primeiroCampo(f.janela.get()), f.codigo);
    f.codigo->setFocus();
    QStringList caminho{f.foco()};
    // Four Enters trace codigo, cbTipo (skipping edtLeitura), chkMarca inside the group, edtDepois
    // and memObs.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        caminho << f.foco();
    }
    EXPECT_EQ(caminho, (QStringList{QStringLiteral("edtCodigo"), QStringLiteral("cbTipo"), QStringLiteral("chkMarca"),
                                    QStringLiteral("edtDepois"), QStringLiteral("memObs")}));
    // Inside the memo Enter inserts a line break and the focus stays.
    QTest::keyClick(f.memo, Qt::Key_Return);
    EXPECT_EQ(f.foco(), QStringLiteral("memObs"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("\n")) << "no memo o Enter quebra a linha";

    auto* leitura = f.janela->findChild<QLineEdit*>(QStringLiteral("edtLeitura"));
    EXPECT_NE(leitura->palette().color(QPalette::Base), f.codigo->palette().color(QPalette::Base))
        << "a caixa só de leitura tem outra cor";
    leitura->setReadOnly(false);
    // Making the box editable puts TabFocus back into its focus policy.
    EXPECT_TRUE(leitura->focusPolicy() & Qt::TabFocus) << "volta à tabulação quando pode ser editada";
}

// A box with an Enter of its own keeps it; F2 in a code box opens its look-up.
TEST(NavegacaoTeclado, EnterProprioEF2)
{
    Formulario f;
    QSignalSpy enter(f.filtro, &QLineEdit::returnPressed);
    f.filtro->setFocus();
    // The filter's own Enter fires once and the focus does not move.
    QTest::keyClick(f.filtro, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(f.foco(), QStringLiteral("edtFiltro"));

    QSignalSpy consulta(f.consulta, &QPushButton::clicked);
    f.codigo->setFocus();
    QTest::keyClick(f.codigo, Qt::Key_F2);
    EXPECT_EQ(consulta.count(), 1);
    // F2 sent to another box does not click the code box's look-up, so the count stays 1.
    QTest::keyClick(f.filtro, Qt::Key_F2);
    EXPECT_EQ(consulta.count(), 1) << "F2 só abre a consulta da própria caixa";
}

}  // namespace
