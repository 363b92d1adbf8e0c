/*
 * Exercises the CT-e correction-letter editors through their Qt widgets, against the database and
 * recording operator that AmbienteCarta sets up. The CARTACORRECAONOVO key under ConfiguracaoLocal
 * in cnfquiral.ini selects either the classic form or the grid form. The tests cover that choice,
 * the classic form's catalogue checks, saving and sending, switching catalogue fields active, the
 * catalogue look-up dialogs, and row editing in the grid. Each test builds its own AmbienteCarta.
 * Messages shown to the operator pile up in operador.mensagens and answers to questions are taken
 * from operador.respostas, so tests clear or count them around each step.
 */
#include "AmbienteCarta.h"
#include "ApoioWebServices.h"
#include "cte/cartacorrecao/EditorCartaCorrecao.h"
#include "cte/cartacorrecao/ui/ConsultasCatalogoCorrecao.h"
#include "cte/cartacorrecao/ui/ModeloLinhasCarta.h"
#include "cte/cartacorrecao/ui/TfrmAtivaCamposCorrecao.h"
#include "cte/cartacorrecao/ui/TfrmCartaCorrecao.h"
#include "cte/cartacorrecao/ui/TfrmCartaCorrecaoCte.h"
#include "db/DataSet.h"
#include "shell/Contexto.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TfrmConsNovos.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using tarvo::cte::TfrmCartaCorrecao;
using tarvo::cte::TfrmCartaCorrecaoCte;

// findChild searches the whole widget tree by objectName and type. A miss adds a non-fatal failure
// carrying the name and returns null.
template <typename T>
T* filho(QWidget& janela, const char* nome)
{
    T* w = janela.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// What the operator types into a box, then leaves it.
void digita(QWidget& janela, const char* nome, const QString& texto)
{
    auto* caixa = filho<QLineEdit>(janela, nome);
    // Clearing through selectAll and a Delete key press goes through the same key events an
    // operator would produce, so whatever reacts to text edits sees the old text removed.
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, texto);
    // Leaving the box is reproduced by emitting editingFinished directly, without moving focus, so
    // the form's validation runs at this point.
    Q_EMIT caixa->editingFinished();
}

// The table name is concatenated straight into the SQL, and only fixed table names are passed
// here.
int contagem(AmbienteCarta& a, const QString& tabela)
{
    return a.home.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// The three cases show that "N" gives Classico, "S" gives Grade, and an empty value also gives
// Grade.
TEST(EditoresCarta, OInterruptorEscolheOEditor)
{
    AmbienteCarta ambiente;
    struct Caso {
        QString valor;
        tarvo::cte::EditorCarta editor;
    };
    for (const Caso& caso :
         {Caso{QStringLiteral("N"), tarvo::cte::EditorCarta::Classico},
          Caso{QStringLiteral("S"), tarvo::cte::EditorCarta::Grade}, Caso{QString(), tarvo::cte::EditorCarta::Grade}}) {
        ambiente.dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConfiguracaoLocal"), caso.valor,
                              QStringLiteral("CARTACORRECAONOVO"));
        EXPECT_EQ(tarvo::cte::EditorConfigurado(*ambiente.dm), caso.editor) << caso.valor.toStdString();
    }
}

// The classic editor with an empty catalogue loads it from the script shipped with the program
// and switches the program to the grid editor; then it takes only fields offered for correction.
TEST(EditoresCarta, EditorClassicoConfereGrupoECampoNoCatalogo)
{
    // The sends below use the simulated web services file, so the test stops before touching the
    // database if that file is absent.
    ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
    AmbienteCarta ambiente;
    // The authorised CT-e provides cod, which opens the form, and chave, which appears in the name
    // of the event file.
    const CteAutorizado cte = ambiente.autoriza();
    // With both catalogue tables emptied, opening the classic form has to load the catalogue
    // itself; the counts checked after show() prove the load took place.
    ambiente.home.executa(QStringLiteral("DELETE FROM CORRECAO_CAMPO"));
    ambiente.home.executa(QStringLiteral("DELETE FROM CORRECAO_GRUPO"));
    ambiente.dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConfiguracaoLocal"), QStringLiteral("N"),
                          QStringLiteral("CARTACORRECAONOVO"));

    TfrmCartaCorrecao janela(*ambiente.dm, ambiente.operador, ambiente.contabilidade, cte.cod, 1);
    janela.show();
    EXPECT_EQ(contagem(ambiente, QStringLiteral("CORRECAO_GRUPO")), 14);
    EXPECT_EQ(contagem(ambiente, QStringLiteral("CORRECAO_CAMPO")), 384);
    // Besides loading the catalogue, opening the form rewrote the switch so that the grid editor
    // is configured from now on.
    EXPECT_EQ(tarvo::cte::EditorConfigurado(*ambiente.dm), tarvo::cte::EditorCarta::Grade);
    // With no row being edited, the group box stays disabled until Novo is clicked.
    EXPECT_TRUE(filho<QLineEdit>(janela, "edtGrupo")->isEnabled() == false);

    // Novo starts a new row: the boxes become editable, while Enviar stays disabled during the
    // edit.
    filho<QPushButton>(janela, "btnNovo")->click();
    ASSERT_TRUE(filho<QLineEdit>(janela, "edtGrupo")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(janela, "btnEnviar")->isEnabled());
    tarvo::cte::LinhasCartaCorrecao& linhas = janela.carta().linhas();

    // caixa is the box under test and grupo is typed into edtGrupo first (empty clears it).
    // mensagem is the single INFO message expected. campoLimpo is the column of linhas that must
    // stay null after the value is rejected.
    struct Caso {
        const char* caixa;
        QString grupo, texto, mensagem;
        const char* campoLimpo;
    };
    // "det" is not a group. A field with no group asks for a group. "mod" exists under ide but is
    // not offered, so it gets the same answer as an unknown name. natOp under rem is refused
    // because a field is looked up only within the chosen group.
    const QList<Caso> casos{
        {"edtGrupo", {}, QStringLiteral("det"), QStringLiteral("Grupo não cadastrado!"), "GRUPO"},
        {"edtCampo", {}, QStringLiteral("natOp"), QStringLiteral("Selecione um Grupo!"), "CAMPO"},
        {"edtCampo", QStringLiteral("ide"), QStringLiteral("mod"), QStringLiteral("Campo não encontrado!"), "CAMPO"},
        {"edtCampo", QStringLiteral("ide"), QStringLiteral("xNomeInexistente"), QStringLiteral("Campo não encontrado!"),
         "CAMPO"},
        {"edtCampo", QStringLiteral("rem"), QStringLiteral("natOp"), QStringLiteral("Campo não encontrado!"), "CAMPO"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString() + " / " + caso.grupo.toStdString());
        // Clearing before each case means exactly one message counts as that case's answer.
        ambiente.operador.mensagens.clear();
        digita(janela, "edtGrupo", caso.grupo);
        digita(janela, caso.caixa, caso.texto);
        ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
        EXPECT_EQ(ambiente.operador.mensagens.first().mensagem, caso.mensagem);
        EXPECT_EQ(ambiente.operador.mensagens.first().titulo, QStringLiteral("Carta de Correção"));
        EXPECT_EQ(ambiente.operador.mensagens.first().tipo, QStringLiteral("INFO"));
        // A rejected value is never written to the row and the box is emptied, so no stale text is
        // left to be saved.
        EXPECT_TRUE(linhas.valor(QString::fromLatin1(caso.campoLimpo)).isNull());
        EXPECT_TRUE(filho<QLineEdit>(janela, caso.caixa)->text().isEmpty());
    }

    // An active field is taken with its description; saving needs both.
    ambiente.operador.mensagens.clear();
    digita(janela, "edtGrupo", QStringLiteral("ide"));
    // An empty field leaves the row with a group but no field, which Salvar refuses with its own
    // message.
    digita(janela, "edtCampo", QString());
    janela.Salvar();
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_EQ(ambiente.operador.mensagens.first().mensagem, QStringLiteral("Selecione um Campo!"));
    // Accepting natOp fills both description labels from the catalogue entries of the group and
    // the field.
    digita(janela, "edtCampo", QStringLiteral("natOp"));
    EXPECT_EQ(filho<QLabel>(janela, "lblDescGrupo")->text(), QStringLiteral("Identificacao do CT-e"));
    EXPECT_EQ(filho<QLabel>(janela, "lblDescCampo")->text(), QStringLiteral("Natureza da Operacao"));
    digita(janela, "edtValor", QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE"));
    // The message list was not cleared, so a size still of 1 shows the save added no message. Edit
    // state ends, and the row is stored with SEQ 1.
    janela.Salvar();
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_FALSE(linhas.editando());
    EXPECT_EQ(ambiente.home
                  .valor(QStringLiteral("SELECT CAMPO FROM CTE_CCE WHERE COD = :c AND SEQ = 1"),
                         {{QStringLiteral("c"), cte.cod}})
                  .toString(),
              QStringLiteral("natOp"));

    // Sent from this editor, the event is named with SEQ in two digits.
    ambiente.operador.respostas = {true};
    // The confirmation question is answered yes from respostas. It is the second message, after
    // the one left from Salvar.
    filho<QPushButton>(janela, "btnEnviar")->click();
    EXPECT_EQ(ambiente.operador.mensagens.size(), 2);
    EXPECT_EQ(ambiente.operador.mensagens.last().mensagem, QStringLiteral("Enviar a carta de correção?"));
    EXPECT_EQ(ambiente.operador.mensagens.last().titulo, QStringLiteral("Envido - Carta de Correção"));
    // The event file is expected in a folder named after the current year. Its name joins the
    // fixed prefix, the CT-e key and SEQ 1 written as "01".
    const QString evento = QDir(ambiente.pastaEventos())
                               .filePath(QString::number(QDate::currentDate().year()) + QStringLiteral("/110110") +
                                         cte.chave + QStringLiteral("01-procEventoCTe.xml"));
    EXPECT_TRUE(QFile::exists(evento)) << evento.toStdString();
    // After a successful send, the row's status text reads ENVIADO.
    EXPECT_EQ(linhas.valor(QStringLiteral("DESC_STATUS")).toString(), QStringLiteral("ENVIADO"));
}

TEST(EditoresCarta, AtivarCamposAlternaOCampoClicado)
{
    AmbienteCarta ambiente;
    // The catalogue is loaded only when empty, because a fresh environment may already hold it.
    if (contagem(ambiente, QStringLiteral("CORRECAO_CAMPO")) == 0)
        ambiente.dm->AtualizaCatalogoCorrecao();
    tarvo::cte::TfrmAtivaCamposCorrecao janela(ambiente.dm->Conec(), ambiente.operador);
    // The filter is typed with key events, so the list narrows as the text changes. "ide mod "
    // leaves a single row.
    QTest::keyClicks(janela.filtro(), QStringLiteral("ide mod "));
    ASSERT_EQ(janela.dados().quantidade(), 1);
    db::DataSet& dados = janela.dados();
    ASSERT_TRUE(dados.localiza(QStringLiteral("CAMPO"), QStringLiteral("mod")));
    EXPECT_EQ(dados.valor(QStringLiteral("ATIVO")).toString(), QStringLiteral("N"));
    // Two toggles go N to S and back to N. After each one, the cursor is still on mod and the new
    // value is already in CORRECAO_CAMPO, which shows that every toggle is written at once.
    for (const QString& esperado : {QStringLiteral("S"), QStringLiteral("N")}) {
        janela.alternaAtual();
        EXPECT_EQ(dados.valor(QStringLiteral("CAMPO")).toString(), QStringLiteral("mod"));
        EXPECT_EQ(dados.valor(QStringLiteral("ATIVO")).toString(), esperado);
        EXPECT_EQ(ambiente.home
                      .valor(QStringLiteral("SELECT C.ATIVO FROM CORRECAO_CAMPO C JOIN CORRECAO_GRUPO G ON "
                                            "G.IDGRUPO = C.IDGRUPO WHERE G.GRUPO = 'ide' AND C.CAMPO = 'mod'"))
                      .toString(),
                  esperado);
    }
    EXPECT_TRUE(ambiente.operador.mensagens.isEmpty());
}

// The look-ups of the classic editor: groups of the CT-e, fields of a group offered for correction.
TEST(EditoresCarta, ConsultasDoCatalogo)
{
    AmbienteCarta ambiente;
    if (contagem(ambiente, QStringLiteral("CORRECAO_CAMPO")) == 0)
        ambiente.dm->AtualizaCatalogoCorrecao();

    // The group look-up lists the 14 catalogue groups.
    auto* grupos = new ui::TfrmConsNovos(ambiente.dm->Conec(), ambiente.operador, ui::consultas::gruposCorrecao());
    grupos->show();
    EXPECT_EQ(grupos->dados().quantidade(), 14);
    // Choosing search column 1 and pressing Return with an empty filter reorders the rows by that
    // column. Descriptions are compared in upper case, so differences in letter case do not break
    // the sort check.
    grupos->findChild<ui::GradeConsulta*>(QStringLiteral("grade"))->escolheColunaBusca(1);
    QTest::keyClick(grupos->findChild<QLineEdit*>(QStringLiteral("edtFiltro")), Qt::Key_Return);
    QStringList descricoes;
    for (int i = 0; i < grupos->dados().quantidade(); ++i)
        descricoes << grupos->dados().valorNaLinha(i, QStringLiteral("DESCRICAO")).toString().toUpper();
    EXPECT_TRUE(std::is_sorted(descricoes.begin(), descricoes.end())) << "na ordem da coluna de busca";
    // Filtering by "remetente" leaves only the rem group.
    QTest::keyClicks(grupos->findChild<QLineEdit*>(QStringLiteral("edtFiltro")), QStringLiteral("remetente"));
    QTest::keyClick(grupos->findChild<QLineEdit*>(QStringLiteral("edtFiltro")), Qt::Key_Return);
    ASSERT_EQ(grupos->dados().quantidade(), 1);
    EXPECT_EQ(grupos->dados().valor(QStringLiteral("GRUPO")).toString(), QStringLiteral("rem"));
    grupos->close();

    // For ide, the look-up offers 25 fields, among them natOp but not mod, which is the inactive
    // field from the tests above.
    auto* campos = new ui::TfrmConsNovos(ambiente.dm->Conec(), ambiente.operador,
                                         ui::consultas::camposCorrecao(QStringLiteral("ide")));
    campos->show();
    QStringList nomes;
    for (int i = 0; i < campos->dados().quantidade(); ++i)
        nomes << campos->dados().valorNaLinha(i, QStringLiteral("CAMPO")).toString();
    EXPECT_EQ(nomes.size(), 25) << nomes.join(u' ').toStdString();
    EXPECT_TRUE(nomes.contains(QStringLiteral("natOp")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("mod")));
    QVariantMap escolhido;
    // escolhido carries the whole chosen row as a map of column to value.
    QObject::connect(campos, &ui::TfrmConsNovos::escolhido, [&escolhido](const QVariantMap& l) { escolhido = l; });
    // Placing the data set on xMunFim makes it the current row, which Localizar then emits.
    campos->dados().localiza(QStringLiteral("CAMPO"), QStringLiteral("xMunFim"));
    campos->findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    EXPECT_EQ(escolhido.value(QStringLiteral("GRUPO")).toString(), QStringLiteral("ide"));
    EXPECT_EQ(escolhido.value(QStringLiteral("CAMPO")).toString(), QStringLiteral("xMunFim"));
    EXPECT_TRUE(ambiente.operador.mensagens.isEmpty());
}

// In the grid editor rows are typed into the grid; a sent row cannot be put in edit state.
TEST(EditoresCarta, GradeNaoEditaLinhaEnviada)
{
    AmbienteCarta ambiente;
    // A minimal CTE row is enough for the corrections to belong to it.
    ambiente.home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO) VALUES (1, 1, 0)"));
    ambiente.correcao(1, 1, QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("FRETE"));
    // This UPDATE has no WHERE, but it runs before SEQ 2 is inserted, so only SEQ 1 ends up sent.
    ambiente.home.executa(QStringLiteral("UPDATE CTE_CCE SET STATUS = 1, DH_ENV = CURRENT_TIMESTAMP"));
    ambiente.correcao(1, 2, QStringLiteral("compl"), QStringLiteral("xObs"), QStringLiteral("OBS"));

    TfrmCartaCorrecaoCte janela(*ambiente.dm, ambiente.operador, ambiente.contabilidade, 1, 1);
    tarvo::cte::LinhasCartaCorrecao& linhas = janela.carta().linhas();
    // The lines are opened before the model is read, otherwise the model would have no rows to
    // show.
    linhas.abre();
    tarvo::cte::ModeloLinhasCarta& modelo = *janela.modelo();
    ASSERT_EQ(modelo.rowCount(), 2);
    // newest first: SEQ 2 (not sent) above SEQ 1 (sent)
    const int valor = 4;
    // Column 0 shows SEQ, column 4 (valor) the corrected value and column 6 the status text.
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("2"));
    EXPECT_TRUE(modelo.flags(modelo.index(0, valor)) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.flags(modelo.index(1, valor)) & Qt::ItemIsEditable);
    EXPECT_EQ(modelo.index(1, 6).data().toString(), QStringLiteral("ENVIADO"));

    // Selecting a grid row moves the cursor of linhas to that row, here SEQ 1. setData then
    // refuses the sent row without starting an edit.
    janela.grade()->setCurrentIndex(modelo.index(1, valor));
    EXPECT_EQ(linhas.valor(QStringLiteral("SEQ")).toInt(), 1);
    EXPECT_FALSE(modelo.setData(modelo.index(1, valor), QStringLiteral("OUTRO")));
    EXPECT_FALSE(linhas.editando());

    // A new row on top takes the next SEQ and is posted on moving to another row.
    janela.novaLinha();
    // novaLinha inserts on top with SEQ 3, one more than the highest existing SEQ, and pushes the
    // older rows down to indexes 1 and 2.
    ASSERT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("3"));
    // Columns 2 and 3 take the group and the field of the new row.
    EXPECT_TRUE(modelo.setData(modelo.index(0, 2), QStringLiteral("dest")));
    EXPECT_TRUE(modelo.setData(modelo.index(0, 3), QStringLiteral("xNome")));
    EXPECT_TRUE(modelo.setData(modelo.index(0, valor), QStringLiteral("DESTINATARIO NOVO")));
    // Moving to row 2 (SEQ 1) posts the new row. Edit state ends, the cursor follows the
    // selection, and the value reaches CTE_CCE, while the grid keeps three rows with SEQ 3 on top.
    janela.grade()->setCurrentIndex(modelo.index(2, valor));
    EXPECT_FALSE(linhas.editando());
    EXPECT_EQ(linhas.valor(QStringLiteral("SEQ")).toInt(), 1);
    EXPECT_EQ(janela.grade()->currentIndex().row(), 2);
    EXPECT_EQ(ambiente.home.valor(QStringLiteral("SELECT VALOR FROM CTE_CCE WHERE COD = 1 AND SEQ = 3")).toString(),
              QStringLiteral("DESTINATARIO NOVO"));
    EXPECT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(modelo.index(0, valor).data().toString(), QStringLiteral("DESTINATARIO NOVO"));
    EXPECT_TRUE(ambiente.operador.mensagens.isEmpty());
}

}  // namespace
}  // namespace tarvo::teste
