/*
 * Tests of small input controls, each built on its own widgets without a database. They cover the
 * password dialog, the aligned line edit and the memo's focus and read-only colours. They also
 * cover LimpaCampos and HabilitaCampos over a window holding one widget of each kind.
 */
#include "shell/ui/OperacoesEntrada.h"
#include "shell/ui/TAlignEdit.h"
#include "shell/ui/TMemoDestaque.h"
#include "shell/ui/TfSenha.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tarvo::ui;

namespace {

TEST(TfSenha, EnterGuardaASenhaEscLimpa)
{
    struct Caso {
        Qt::Key tecla;
        const char* esperado;
    };
    for (const Caso& c : {Caso{Qt::Key_Return, "s3gr3d0"}, Caso{Qt::Key_Escape, ""}}) {
        // PedeSenha blocks in a modal dialog, so the typing is queued to run inside that dialog's
        // event loop. Capturing c by reference holds because PedeSenha returns before the loop
        // moves on.
        QTimer::singleShot(0, [&] {
            QWidget* janela = QApplication::activeModalWidget();
            ASSERT_NE(janela, nullptr);
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Informe Senha"));
            auto* caixa = janela->findChild<QLineEdit*>(QStringLiteral("edtSenha"));
            EXPECT_EQ(caixa->echoMode(), QLineEdit::Password);
            QTest::keyClicks(caixa, QStringLiteral("s3gr3d0"));
            QTest::keyClick(caixa, c.tecla);
        });
        // Enter returns the typed password; Escape returns an empty string.
        EXPECT_EQ(TfSenha::PedeSenha(), QString::fromLatin1(c.esperado));
    }
}

TEST(TAlignEdit, Alinhamento)
{
    TAlignEdit codigo(nullptr, TAlignEdit::Alinhamento::Direita);
    // Checked with & because alignment() also carries vertical flags.
    EXPECT_TRUE(codigo.alignment() & Qt::AlignRight);
    codigo.defineAlinhamento(TAlignEdit::Alinhamento::Centro);
    EXPECT_TRUE(codigo.alignment() & Qt::AlignHCenter);
    EXPECT_EQ(codigo.alinhamento(), TAlignEdit::Alinhamento::Centro);
}

TEST(TMemoDestaque, CorDeFocoESomenteLeitura)
{
    QWidget janela;
    auto* outro = new QLineEdit(&janela);
    auto* memo = new TMemoDestaque(&janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(outro);
    layout->addWidget(memo);
    // Three distinct colours, so each state can be told apart.
    const QColor propria(Qt::white), foco(Qt::yellow), leitura(Qt::lightGray);
    memo->defineCores(propria, foco, leitura);
    janela.show();
    // Makes the window active so that setFocus takes effect.
    QApplication::setActiveWindow(&janela);
    outro->setFocus();
    EXPECT_EQ(memo->corAtual(), propria);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(memo->hasFocus()) << "o clique dá o foco";
    EXPECT_EQ(memo->corAtual(), foco);
    outro->setFocus();
    EXPECT_EQ(memo->corAtual(), propria);
    // By now the focus is on the other box, so read-only gives its own colour, and turning it off
    // goes back to the memo's own colour, not the focus colour.
    memo->setReadOnly(true);
    EXPECT_EQ(memo->corAtual(), leitura);
    memo->setReadOnly(false);
    EXPECT_EQ(memo->corAtual(), propria);
}

TEST(OperacoesEntrada, LimpaEHabilitaOsCamposDaJanela)
{
    QWidget janela;
    auto* caixa = new QLineEdit(QStringLiteral("texto"), &janela);
    auto* mascara = new QLineEdit(&janela);
    mascara->setInputMask(QStringLiteral("99.999-999"));
    mascara->setText(QStringLiteral("12345678"));
    auto* combo = new QComboBox(&janela);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);
    auto* editavel = new QComboBox(&janela);
    editavel->setEditable(true);
    editavel->setEditText(QStringLiteral("livre"));
    auto* marca = new QCheckBox(&janela);
    marca->setChecked(true);
    auto* memo = new QPlainTextEdit(QStringLiteral("obs"), &janela);
    auto* lista = new QListWidget(&janela);
    lista->addItem(QStringLiteral("item"));
    auto* numero = new QDoubleSpinBox(&janela);
    numero->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    numero->setValue(12.5);
    auto* data = new QDateEdit(&janela);
    auto* opcao = new QRadioButton(&janela);
    auto* botao = new QPushButton(&janela);

    LimpaCampos(&janela);
    EXPECT_TRUE(caixa->text().isEmpty());
    // Clearing a masked box keeps the mask's literal characters: "99.999-999" leaves ".-".
    EXPECT_EQ(mascara->text(), QStringLiteral(".-"));
    // A fixed combo loses its selection (-1), while an editable one has its text emptied.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(editavel->currentText().isEmpty());
    EXPECT_FALSE(marca->isChecked());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(lista->count(), 0);
    // The spin box goes to 0 and shows two decimals with the Brazilian comma.
    EXPECT_EQ(numero->text(), QStringLiteral("0,00"));

    HabilitaCampos(&janela, false);
    // The date and radio button are disabled too, though clearing is not checked for them.
    for (QWidget* w : std::initializer_list<QWidget*>{caixa, mascara, combo, marca, memo, numero, data, opcao})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // A push button is not an input field and stays enabled.
    EXPECT_TRUE(botao->isEnabled());
    HabilitaCampos(&janela, true);
    EXPECT_TRUE(data->isEnabled());
}

}  // namespace
