/*
 * Checks the message dialog's look for each type, its size rules, its read-more panel, and the
 * modal ExibeMensagem call, including which button Enter answers. Dialogo builds and shows one
 * dialog from a message, a type and a detail. The modal tests queue a zero-delay timer before
 * calling ExibeMensagem, so the timer runs inside the dialog's own event loop, finds the open
 * modal widget, reads it and answers it.
 */
#include "shell/ui/TfrmDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvo::ui;

namespace {

template <typename T>
T* filho(QWidget& janela, const char* nome)
{
    T* w = janela.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

struct Dialogo {
    // The fields are set before show() so the checks see the dialog already laid out for its type
    // and detail.
    Dialogo(const QString& mensagem, const QString& tipo, const QString& detalhe = {})
    {
        janela.defineMensagem(mensagem);
        janela.setWindowTitle(QStringLiteral("Quorvia"));
        janela.ICONE = tipo;
        janela.LeiaMaisMensagen = detalhe;
        janela.show();
    }
    QPushButton* botao(const char* nome) { return filho<QPushButton>(janela, nome); }
    QLabel* mensagem() { return filho<QLabel>(janela, "lblMensagem"); }
    TfrmDialog janela;
};

TEST(TfrmDialog, AparenciaPorTipo)
{
    struct Caso {
        const char* tipo;
        const char* detalhe;
        const char* cabecalho;
        QColor cor;
        bool nao;
        const char* sim;
        bool leiaMais;
    };
    const QColor azul(79, 140, 255);
    const QColor vermelho(255, 81, 81);
    // The type is trimmed, so " ERRO " looks like ERRO. Only PERGUNTA shows Não and labels the
    // accept button "&Sim". Read-more appears only for ERRO and INFO2 with a non-empty detail,
    // never for PERGUNTA or INFO.
    const Caso casos[] = {
        {"PERGUNTA", "detalhe", "Confirmação", azul, true, "&Sim", false},
        {" ERRO ", "", "Erro", vermelho, false, "OK", false},
        {"ERRO", "pilha do erro", "Erro", vermelho, false, "OK", true},
        {"INFO", "detalhe", "Informação", azul, false, "OK", false},
        {"INFO2", "", "Informação", azul, false, "OK", false},
        {"INFO2", "mais texto", "Informação", azul, false, "OK", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.detalhe);
        Dialogo d(QStringLiteral("Mensagem"), QString::fromLatin1(c.tipo), QString::fromLatin1(c.detalhe));
        // Expected captions go through fromUtf8 because they hold accented letters, while types
        // and details are plain ASCII.
        EXPECT_EQ(filho<QLabel>(d.janela, "lblCabecalho")->text(), QString::fromUtf8(c.cabecalho));
        EXPECT_EQ(filho<QFrame>(d.janela, "pnlCabecalho")->palette().color(QPalette::Window), c.cor);
        EXPECT_EQ(d.botao("btnNao")->isVisible(), c.nao);
        EXPECT_EQ(d.botao("btnSim")->text(), QString::fromUtf8(c.sim));
        EXPECT_EQ(d.botao("btnLeiaMais")->isVisible(), c.leiaMais);
        EXPECT_EQ(d.janela.windowTitle(), QStringLiteral("Quorvia"));
    }
}

TEST(TfrmDialog, TamanhoSegueAMensagem)
{
    // Width is 270 for a label under 190 pixels and the label width plus 80 otherwise: a 150-pixel
    // label gives 270, a 250-pixel one gives 330. Height is always the label height plus 67.
    Dialogo curta(QStringLiteral("Ok"), QStringLiteral("INFO"));
    ASSERT_LT(curta.mensagem()->width(), 190);
    EXPECT_EQ(curta.janela.width(), 270);
    EXPECT_EQ(curta.janela.height(), curta.mensagem()->height() + 67);

    Dialogo longa(QStringLiteral("Registro está sendo editado e será cancelado.\rSegunda linha da mensagem"),
                  QStringLiteral("PERGUNTA"));
    ASSERT_GE(longa.mensagem()->width(), 190);
    EXPECT_EQ(longa.janela.width(), longa.mensagem()->width() + 80);
    EXPECT_EQ(longa.janela.height(), longa.mensagem()->height() + 67);
    EXPECT_GT(longa.mensagem()->height(), curta.mensagem()->height()) << "\\r quebra a linha";
}

TEST(TfrmDialog, LeiaMaisAbreEFechaSemDeriva)
{
    Dialogo d(QStringLiteral("Erro ao Selecionar o Usuário"), QStringLiteral("ERRO"),
              QStringLiteral("detalhe do servidor"));
    const QSize inicial = d.janela.size();
    auto* painel = filho<QFrame>(d.janela, "pnlDetalhe");
    EXPECT_FALSE(painel->isVisible());
    // Opening and closing three times must give the same sizes each time. Opening adds 126 to the
    // starting height and widens the dialog to at least 430; closing restores the starting height,
    // so no size drifts.
    for (int vez = 0; vez < 3; ++vez) {
        d.botao("btnLeiaMais")->click();
        EXPECT_TRUE(painel->isVisible());
        EXPECT_EQ(d.janela.height(), inicial.height() + 126);
        EXPECT_EQ(d.janela.width(), qMax(inicial.width(), 430));
        EXPECT_EQ(filho<QPlainTextEdit>(d.janela, "memoDetalhe")->toPlainText(), QStringLiteral("detalhe do servidor"));
        EXPECT_TRUE(filho<QPlainTextEdit>(d.janela, "memoDetalhe")->isReadOnly());
        d.botao("btnLeiaMais")->click();
        EXPECT_FALSE(painel->isVisible());
        EXPECT_EQ(d.janela.height(), inicial.height());
    }
}

// The modal call answers what the operator pressed; closing without a button is "no".
TEST(TfrmDialog, ExibeMensagemDevolveAResposta)
{
    struct Caso {
        const char* tipo;
        const char* botao;  // nullptr: the window is closed
        bool resposta;
    };
    // INFO answers true through btnSim. Closing the window without pressing a button answers
    // false.
    for (const Caso& c : {Caso{"PERGUNTA", "btnSim", true}, Caso{"PERGUNTA", "btnNao", false},
                          Caso{"PERGUNTA", nullptr, false}, Caso{"INFO", "btnSim", true}}) {
        SCOPED_TRACE(std::string(c.tipo) + (c.botao ? c.botao : "fechar"));
        QString vista;
        // Queued before the modal call so it fires once the dialog's event loop is running. An
        // ASSERT failing here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            vista = modal->findChild<QLabel*>(QStringLiteral("lblMensagem"))->text();
            if (c.botao)
                modal->findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
            else
                modal->close();
        });
        EXPECT_EQ(ExibeMensagem(QStringLiteral("Tem certeza?"), QStringLiteral("Quorvia"), QString::fromLatin1(c.tipo)),
                  c.resposta);
        EXPECT_EQ(vista, QStringLiteral("Tem certeza?"));
    }
}

// A question that deletes, cancels, invalidates or restores defaults to "Não": Enter keeps the
// data; other questions default to "Sim".
TEST(TfrmDialog, PerguntaDestrutivaPadraoNao)
{
    struct Caso {
        const char* mensagem;
        bool padraoNao;
    };
    // The cases cover deleting, cancelling (including "será cancelado"), invalidating and
    // restoring, written with varied capitals. Only the correction letter question keeps Sim as
    // the default.
    for (const Caso& c :
         {Caso{"Tem certeza que deseja excluir este registro?", true},
          Caso{"Tem Certeza que deseja cancelar este CT-e?", true},
          Caso{"Tem Certeza Que Deseja Inutilizar a Numeraçao 5 ?", true},
          Caso{"Esta prestes a restaurar os dados deste arquivo! Continuar?", true},
          Caso{"Registro está sendo editado e será cancelado.", true}, Caso{"Enviar a carta de correção?", false}}) {
        SCOPED_TRACE(c.mensagem);
        bool padraoSim = false;
        bool padraoNao = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            padraoSim = modal->findChild<QPushButton*>(QStringLiteral("btnSim"))->isDefault();
            padraoNao = modal->findChild<QPushButton*>(QStringLiteral("btnNao"))->isDefault();
            // Return sent straight to the dialog presses its default button, so the answer shows
            // which button was the default.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(modal, &enter);
        });
        const bool resposta =
            ExibeMensagem(QString::fromUtf8(c.mensagem), QStringLiteral("Quorvia"), QStringLiteral("PERGUNTA"));
        EXPECT_EQ(padraoNao, c.padraoNao);
        EXPECT_EQ(padraoSim, !c.padraoNao);
        EXPECT_EQ(resposta, !c.padraoNao) << "Enter responde o botão padrão";
    }
}

}  // namespace
