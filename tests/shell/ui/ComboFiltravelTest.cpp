#include "shell/ui/ComboFiltravel.h"
#include "shell/ui/NavegacaoTeclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tarvo::ui;

namespace {

// A form with a long list of codes and names between two boxes, keyboard as in every window.
struct Formulario {
    Formulario()
    {
        janela = std::make_unique<QWidget>();
        antes = new QLineEdit(janela.get());
        antes->setObjectName(QStringLiteral("edtAntes"));
        combo = new QComboBox(janela.get());
        combo->setObjectName(QStringLiteral("cbLista"));
        for (const auto& [codigo, texto] :
             {std::pair{"1101", "1101-COMPRA PARA INDUSTRIALIZAÇÃO"}, std::pair{"5353", "5353-PRESTAÇÃO DE SERVIÇO"},
              std::pair{"3550308", "SÃO PAULO / SP - 3550308"}, std::pair{"3550407", "SÃO PEDRO / SP - 3550407"},
              std::pair{"4318705", "SÃO PAULO DAS MISSÕES / RS - 4318705"},
              std::pair{"3548500", "SANTOS / SP - 3548500"}})
            combo->addItem(QString::fromUtf8(texto), QString::fromLatin1(codigo));
        combo->setCurrentIndex(5);
        ComboFiltravel::instala(combo, [this](int linha) { return combo->itemData(linha).toString(); });
        depois = new QLineEdit(janela.get());
        depois->setObjectName(QStringLiteral("edtDepois"));
        auto* form = new QFormLayout(janela.get());
        form->addRow(QStringLiteral("Antes"), antes);
        form->addRow(QStringLiteral("Lista"), combo);
        form->addRow(QStringLiteral("Depois"), depois);
        ordenaTabulacao(janela.get());
        instalaNavegacaoTeclado(janela.get());
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        combo->setFocus(Qt::TabFocusReason);  // as Tab puts it there: its text selected
    }

    // Keys go where the operator's keys go: to the open list of proposals, else to the focus.
    static QWidget* destino()
    {
        return QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    }
    static void tecla(Qt::Key k) { QTest::keyClick(destino(), k); }
    static void digita(const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(destino(), c.toLatin1());
    }

    QAbstractItemView* propostas() const { return combo->findChild<QCompleter*>()->popup(); }
    QStringList textosPropostos() const
    {
        QStringList textos;
        const QAbstractItemModel* modelo = propostas()->model();
        for (int i = 0; i < modelo->rowCount(); ++i)
            textos << modelo->index(i, 0).data().toString();
        return textos;
    }
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    std::unique_ptr<QWidget> janela;
    QLineEdit* antes;
    QComboBox* combo;
    QLineEdit* depois;
};

// A "1" typed into the list (meant for another box) chooses nothing, by Enter or by Tab; Tab
// and Escape show the chosen row again while the proposals are open.
TEST(ComboFiltravel, TextoDigitadoNaoEscolheSozinho)
{
    struct Caso {
        Qt::Key saida;
        const char* foco;  // Enter undoes first and moves on the next time
    };
    for (const Caso& c : {Caso{Qt::Key_Return, "cbLista"}, Caso{Qt::Key_Tab, "edtDepois"}}) {
        Formulario f;
        QSignalSpy escolhas(f.combo, &QComboBox::activated);
        Formulario::digita(QStringLiteral("1"));
        EXPECT_TRUE(f.propostas()->isVisible()) << "propõe as linhas que contêm o texto";
        Formulario::tecla(Qt::Key_Escape);
        EXPECT_EQ(f.combo->currentText(), QStringLiteral("SANTOS / SP - 3548500")) << "Esc desfaz o digitado";
        EXPECT_EQ(f.foco(), QStringLiteral("cbLista"));
        Formulario::digita(QStringLiteral("1"));
        Formulario::tecla(c.saida);
        EXPECT_EQ(escolhas.count(), 0);
        EXPECT_EQ(f.combo->currentIndex(), 5);
        EXPECT_EQ(f.combo->currentText(), QStringLiteral("SANTOS / SP - 3548500"));
        EXPECT_FALSE(f.propostas()->isVisible());
        EXPECT_EQ(f.foco(), QString::fromLatin1(c.foco));
    }
}

// "SAO PA" proposes São Paulo (not São Pedro), ignoring case and accents; Enter chooses the
// marked proposal, Down marks the next one.
TEST(ComboFiltravel, ProposicoesSemAcentoEEnterEscolhe)
{
    Formulario f;
    QSignalSpy escolhas(f.combo, &QComboBox::activated);
    Formulario::digita(QStringLiteral("sao pa"));
    ASSERT_TRUE(f.propostas()->isVisible());
    EXPECT_EQ(f.textosPropostos(), (QStringList{QStringLiteral("SÃO PAULO / SP - 3550308"),
                                                QStringLiteral("SÃO PAULO DAS MISSÕES / RS - 4318705")}));
    Formulario::tecla(Qt::Key_Return);
    ASSERT_EQ(escolhas.count(), 1);
    EXPECT_EQ(escolhas.at(0).at(0).toInt(), 2);
    EXPECT_EQ(f.combo->currentText(), QStringLiteral("SÃO PAULO / SP - 3550308"));
    EXPECT_FALSE(f.propostas()->isVisible());
    EXPECT_EQ(f.foco(), QStringLiteral("cbLista")) << "a escolha não sai da caixa";

    f.combo->lineEdit()->selectAll();
    Formulario::digita(QStringLiteral("MISS"));
    Formulario::tecla(Qt::Key_Return);
    EXPECT_EQ(f.combo->currentIndex(), 4);
    f.combo->lineEdit()->selectAll();
    Formulario::digita(QStringLiteral("sp"));
    Formulario::tecla(Qt::Key_Down);
    Formulario::tecla(Qt::Key_Return);
    EXPECT_EQ(f.combo->currentText(), QStringLiteral("SÃO PEDRO / SP - 3550407"));
}

// An exact code or an exact text chooses its row on leaving; Escape and text matching nothing
// bring the chosen row back.
TEST(ComboFiltravel, CodigoExatoEscolheOutroTextoVolta)
{
    Formulario f;
    QSignalSpy escolhas(f.combo, &QComboBox::activated);
    f.combo->lineEdit()->selectAll();
    Formulario::digita(QStringLiteral("5353"));
    f.propostas()->hide();
    Formulario::tecla(Qt::Key_Tab);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(escolhas.count(), 1);

    f.combo->setFocus();
    f.combo->lineEdit()->selectAll();
    Formulario::digita(QStringLiteral("sao paulo / sp - 3550308"));
    f.propostas()->hide();
    Formulario::tecla(Qt::Key_Tab);
    EXPECT_EQ(f.combo->currentIndex(), 2) << "texto exato sem acentos";

    f.combo->setFocus();
    f.combo->lineEdit()->selectAll();
    Formulario::digita(QStringLiteral("XYZ"));
    EXPECT_FALSE(f.propostas()->isVisible()) << "nada a propor";
    Formulario::tecla(Qt::Key_Escape);
    EXPECT_EQ(f.combo->currentText(), QStringLiteral("SÃO PAULO / SP - 3550308"));
    Formulario::digita(QStringLiteral("XYZ"));
    f.antes->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.combo->currentText(), QStringLiteral("SÃO PAULO / SP - 3550308"));
    EXPECT_EQ(escolhas.count(), 2);
}

}  // namespace
