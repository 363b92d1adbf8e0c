#pragma once

#include "shell/ShellComBanco.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

namespace tarvo::teste {

// A window of the shell on the real database, shown on the offscreen platform and driven by
// the object names of its widgets; freed at the end when it did not free itself.
template <typename Janela>
class JanelaComBanco : public ShellComBanco {
protected:
    void TearDown() override { delete janela.data(); }

    template <typename... Args>
    void abre(Args&&... args)
    {
        janela = new Janela(*dm, std::forward<Args>(args)...);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.data()));
    }

    template <typename T = QWidget>
    T* filho(const char* nome) const
    {
        T* widget = janela->template findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(widget, nullptr) << nome;
        return widget;
    }

    // Types into a box as the operator does and leaves it.
    void digita(const char* nome, const QString& texto)
    {
        auto* caixa = filho<QLineEdit>(nome);
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    // Picks an item of a combo box as the operator does.
    void escolhe(const char* nome, int indice)
    {
        auto* combo = filho<QComboBox>(nome);
        combo->setCurrentIndex(indice);
        Q_EMIT combo->activated(indice);
    }

    // Types into a filtering list as the operator does, entering it with Tab; the keys go to
    // its proposals while they are open.
    void digitaNaLista(const char* nome, const QString& texto)
    {
        filho<QComboBox>(nome)->setFocus(Qt::TabFocusReason);
        for (const QChar c : texto)
            QTest::keyClick(destinoDasTeclas(), c.toLatin1());
    }

    static void tecla(Qt::Key tecla) { QTest::keyClick(destinoDasTeclas(), tecla); }

    static QWidget* destinoDasTeclas()
    {
        return QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    }

    // A check box stretched by its layout takes clicks on its box and text only: it is clicked
    // on its box, as the operator does.
    void clica(const char* nome)
    {
        auto* botao = filho<QAbstractButton>(nome);
        const bool marcavel = qobject_cast<QCheckBox*>(botao) || qobject_cast<QRadioButton*>(botao);
        QTest::mouseClick(botao, Qt::LeftButton, {}, marcavel ? QPoint(8, botao->height() / 2) : QPoint());
    }

    QPointer<Janela> janela;
};

}  // namespace tarvo::teste
