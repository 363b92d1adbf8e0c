/*
 * Checks the validation-errors window. carrega takes the validator's alert lines and an error
 * text. From them it builds a tree with one top node per field, fills the memo with the error text
 * and then the raw lines, and picks which page of the stacked widget shows first. Widgets are
 * found by object name through findChild, so renaming them breaks these tests. F10 switches the
 * stack back and forth between the tree and the memo.
 */
#include "cte/transmissao/ui/TfrmErrosValidacao.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// Collects the column-0 text of each top-level node, in tree order; that text is the field label
// under which alerts are grouped.
QStringList campos(const QTreeWidget& arvore)
{
    QStringList nomes;
    for (int i = 0; i < arvore.topLevelItemCount(); ++i)
        nomes << arvore.topLevelItem(i)->text(0);
    return nomes;
}

TEST(TfrmErrosValidacao, AlertasViramUmNoPorCampoEOUltimoAlertaDoCampoVale)
{
    // Three pipe-separated alerts, two of them for natOp. That field appears once, in its
    // first-seen position, but with the message and details of the later #009 alert.
    ui::TfrmErrosValidacao janela;
    janela.carrega(QStringLiteral("%TAGNIVEL%|#008|natOp|Natureza da operação|Tamanho maior [X]\r\n"
                                  "%TAGNIVEL%|#300|chave|Chave de acesso da NF-e|Conteúdo inválido\r\n"
                                  "%TAGNIVEL%|#009|natOp|Natureza da operação|Nenhum valor informado\r\n"),
                   QStringLiteral("Falha na validação dos dados do Conhecimento: 12"));
    auto* arvore = janela.findChild<QTreeWidget*>(QStringLiteral("arvoreErros"));
    auto* memo = janela.findChild<QPlainTextEdit*>(QStringLiteral("memoErros"));
    auto* paginas = janela.findChild<QStackedWidget*>();
    ASSERT_TRUE(arvore && memo && paginas);
    EXPECT_EQ(campos(*arvore),
              (QStringList{QStringLiteral("Natureza da operação"), QStringLiteral("Chave de acesso da NF-e")}));
    // Each field node has a Mensagem row in column 0/1 and a second row whose children give the
    // alert's code and tag in column 1.
    const QTreeWidgetItem* natureza = arvore->topLevelItem(0);
    EXPECT_EQ(natureza->child(0)->text(0), QStringLiteral("Mensagem"));
    EXPECT_EQ(natureza->child(0)->text(1), QStringLiteral("Nenhum valor informado"));
    EXPECT_EQ(natureza->child(1)->child(0)->text(1), QStringLiteral("#009"));
    EXPECT_EQ(natureza->child(1)->child(1)->text(1), QStringLiteral("natOp"));
    EXPECT_TRUE(natureza->isExpanded());
    // The error text comes first on its own line, and the raw alert lines follow it in the memo.
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("Falha na validação dos dados do Conhecimento: 12\n")));
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("|#300|chave|")));
    EXPECT_EQ(paginas->currentWidget(), arvore);

    // The same F10 event is sent twice to show it switches back and not only to the memo.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(&janela, &f10);
    EXPECT_EQ(paginas->currentWidget(), memo);
    QCoreApplication::sendEvent(&janela, &f10);
    EXPECT_EQ(paginas->currentWidget(), arvore);
}

TEST(TfrmErrosValidacao, SemAlertasInterpretaCargaEDocumentosOuMostraSoOErro)
{
    struct Caso {
        const char* erro;
        QStringList campos;
    };
    // With no alert lines the window reads the error text itself. Mentions of infCarga or infDoc
    // yield the matching fields, and the memo page shows first only when no field was found.
    for (const Caso& caso :
         {Caso{"Element 'infCarga': Missing child element(s). Expected is ( infQ ).",
               {QStringLiteral("Inf.Carga/Quantidades da Carga")}},
          Caso{"Element 'infDoc': Missing child element(s); element 'infCarga' too",
               {QStringLiteral("Inf.Carga/Quantidades da Carga"), QStringLiteral("Inf. Documentos")}},
          Caso{"Erro ao obter resposta do webservice.", {}}}) {
        ui::TfrmErrosValidacao janela;
        janela.carrega({}, QString::fromLatin1(caso.erro));
        auto* arvore = janela.findChild<QTreeWidget*>(QStringLiteral("arvoreErros"));
        EXPECT_EQ(campos(*arvore), caso.campos) << caso.erro;
        auto* memo = janela.findChild<QPlainTextEdit*>(QStringLiteral("memoErros"));
        EXPECT_EQ(memo->toPlainText(), QString::fromLatin1(caso.erro));
        const bool soMemo = caso.campos.isEmpty();
        EXPECT_EQ(janela.findChild<QStackedWidget*>()->currentWidget() == memo, soMemo) << caso.erro;
    }
    ui::TfrmErrosValidacao janela;
    // Even the bare word infCarga is enough to produce the cargo-quantity alert, whose message and
    // tag are kept in erros().Lista.
    janela.carrega({}, QStringLiteral("infCarga"));
    EXPECT_EQ(janela.erros().Lista[0].Mensagem, QStringLiteral("Preencha as Quantidades da Carga Em (Inf. Carga)"));
    EXPECT_EQ(janela.erros().Lista[0].Tag, QStringLiteral("infCarga"));
}

}  // namespace
