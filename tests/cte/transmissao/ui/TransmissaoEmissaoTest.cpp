/*
 * Drives the transmission buttons of the CT-e list against a test database. The JanelaComBanco
 * fixture opens the window with a worker list, and LigaTransmissao then connects the buttons to
 * the window's data module. Each test puts a row current with localiza before clicking. The
 * fixture's operator supplies the answers to confirmation prompts and records every message shown.
 */
#include "cte/transmissao/ui/TransmissaoEmissao.h"
#include "db/DataSet.h"
#include "shell/Contexto.h"
#include "shell/TListaMultiThread.h"
#include "shell/login/JanelaComBanco.h"

#include <QApplication>
#include <QTimer>

using namespace tarvo;

namespace {

class TransmissaoEmissaoTest : public teste::JanelaComBanco<ui::TfrmEmissao> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        // Matches the COD_EMP 1 given to each CT-e inserted below.
        contexto().vCodEmpresa = 1;
    }
    // Handed to abre; as a member it lives as long as the test's window.
    TListaMultiThread trabalhadores;
};

// The list's buttons run the workflows on the selected CT-e and show their result in the list.
TEST_F(TransmissaoEmissaoTest, BotoesDaListaAgemNoCteSelecionado)
{
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (1, 1, 0, 1, 77)"));
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO) VALUES (2, 1, 0)"));
    abre(trabalhadores);
    ui::LigaTransmissao(*janela, *dm);
    db::DataSet& lista = janela->cadastro().lista();
    ASSERT_TRUE(lista.localiza(QStringLiteral("COD"), 1));
    // One true answer confirms the invalidation prompt. The same row stays current and already
    // shows the new JUSTIFICA_CANCEL value.
    operador.respostas = {true};
    clica("btnInutilizar");
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("CT-e inutilizado no banco de dados!"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT JUSTIFICA_CANCEL FROM CTE WHERE COD = 1")).toString(),
              QStringLiteral("INUTILIZADA"));
    EXPECT_EQ(lista.valor(QStringLiteral("COD")).toInt(), 1);
    EXPECT_EQ(lista.valor(QStringLiteral("JUSTIFICA_CANCEL")).toString(), QStringLiteral("INUTILIZADA"));

    ASSERT_TRUE(lista.localiza(QStringLiteral("COD"), 2));
    // CT-e 2 was inserted with no number or key, so printing and e-mailing each stop with exactly
    // one message.
    for (const char* botao : {"btnImprimir", "btnEmail"}) {
        operador.mensagens.clear();
        clica(botao);
        ASSERT_EQ(operador.mensagens.size(), 1) << botao;
        EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Cte não transmitido")) << botao;
    }
}

// "Carta Correçao" opens the correction letter's editor on the selected CT-e.
TEST_F(TransmissaoEmissaoTest, CartaCorrecaoAbreOEditorDoCteSelecionado)
{
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (1, 1, 0, 1, 77)"));
    abre(trabalhadores);
    ui::LigaTransmissao(*janela, *dm);
    QString titulo;
    // The editor is modal and clica blocks until it closes. The check is therefore queued on a
    // zero timer, runs inside the editor's event loop, and closes the editor itself.
    QTimer::singleShot(0, [&titulo] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        titulo = editor->windowTitle();
        editor->close();
    });
    clica("btnCartaCorrecao");
    EXPECT_EQ(titulo, QStringLiteral("Carta de Correção"));
}

}  // namespace
