/*
 * Exercises the CT-e emission form against a temporary database. Rows are inserted with insereCte
 * and the window opens on its list page. Tests drive buttons, tabs and fields through the
 * fixture's clica, digita, escolhe and filho helpers. They then check cte(), the record the edit
 * pages write to; lista(), the data set behind the grid; the grid's displayed text; and the stored
 * rows. Modal dialogs opened by a click are handled by callbacks queued on a zero-delay timer,
 * which run inside the dialog's own loop. The messages collected from the operator are compared at
 * the end.
 */
#include "cte/ui/TfrmEmissao.h"
#include "registers/ui/TfrmCadCliente.h"
#include "db/DataSet.h"
#include "engine/comum/DocumentoFiscal.h"
#include "shell/Contexto.h"
#include "shell/TListaMultiThread.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TelaPequena.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace tarvo;

namespace {

class TfrmEmissaoTest : public teste::JanelaComBanco<ui::TfrmEmissao> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        // Company 1 matches the COD_EMP that insereCte writes; every test also runs with company
        // type 3.
        contexto().vCodEmpresa = 1;
        contexto().vTipoEmpresa = 3;
    }

    void abreJanela() { abre(trabalhadores); }

    db::DataSet& lista() { return janela->cadastro().lista(); }
    db::DataSet& cte() { return janela->cadastro().cte(); }

    // The text of the grid's current row in a column.
    QString naGrade(int coluna)
    {
        auto* grade = filho<ui::GradeConsulta>("VisualizaConsulta");
        // Reads through the grid's model at its current row, so the result is the displayed text
        // rather than a data set field.
        return grade->model()->index(grade->currentIndex().row(), coluna).data().toString();
    }

    void insereCte(int cod, const QString& colunas = {}, const QString& valores = {})
    {
        // COD, COD_EMP 1 and MODELO 0 are always set, and extra columns and values are appended
        // after a comma only when given. For example, insereCte(2, "NUMERO", "1") gives INSERT
        // INTO CTE (COD, COD_EMP, MODELO, NUMERO) VALUES (2, 1, 0, 1).
        home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO%1) VALUES (%2, 1, 0%3)")
                         .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                         .arg(cod)
                         .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    // Fills and accepts the next modal dialog.
    void respondeDialogo(const std::function<void(QDialog*)>& preenche)
    {
        // Fires once the dialog's modal loop is running. preenche runs before accept, so its edits
        // are in place when the dialog closes.
        QTimer::singleShot(0, [preenche] {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            preenche(dialogo);
            dialogo->accept();
        });
    }

    // The non-white columns of a status cell drawn on white.
    QString colunasPintadas(int linha)
    {
        // Paints the column-0 delegate for one row on a white 110x20 image. It then samples four x
        // positions, each over a ±3 pixel window and the full height, giving 'x' where anything
        // non-white was drawn and '.' elsewhere.
        QImage imagem(110, 20, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            // The inner scope ends the painter before any pixel is read.
            QPainter pintor(&imagem);
            QStyleOptionViewItem opcao;
            opcao.rect = QRect(0, 0, 110, 20);
            auto* grade = filho<ui::GradeConsulta>("VisualizaConsulta");
            grade->itemDelegateForColumn(0)->paint(&pintor, opcao, grade->model()->index(linha, 0));
        }
        QString faixas;
        for (int x : {10, 30, 48, 84})
            faixas += [&] {
                for (int y = 0; y < 20; ++y)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (imagem.pixelColor(x + dx, y) != Qt::white)
                            return QLatin1Char('x');
                return QLatin1Char('.');
            }();
        return faixas;
    }

    TListaMultiThread trabalhadores;
};

// Because rows run newest first, row 3 is CT-e 1 with nothing set, row 2 is CT-e 2 with key and
// transmitted flag, row 1 is invalidated CT-e 3, and row 0 is CT-e 4 with every flag.
TEST_F(TfrmEmissaoTest, IconesDeStatusNosSeusDeslocamentos)
{
    insereCte(1);
    insereCte(2, QStringLiteral("NUMERO, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("1, 'K', 'S'"));
    insereCte(3, QStringLiteral("NUMERO, ENVIO_STATUS_CANCELADO, JUSTIFICA_CANCEL"),
              QStringLiteral("2, 'S', 'INUTILIZADA'"));
    insereCte(4,
              QStringLiteral("NUMERO, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, PROTOCOLO, "
                             "ENVIO_STATUS_CANCELADO, ENVIO_STATUS_EMAIL"),
              QStringLiteral("3, 'K', 'S', 'S', '135', 'S', 'S'"));
    abreJanela();
    ASSERT_EQ(lista().quantidade(), 4);
    // Rows newest first; bands at 5, 23, 41 and 77 pixels.
    EXPECT_EQ(colunasPintadas(3), QStringLiteral("x..."));  // unsent: stop sign
    EXPECT_EQ(colunasPintadas(2), QStringLiteral("x..x"));  // key without protocol: check and warning
    EXPECT_EQ(colunasPintadas(1), QStringLiteral("..x."));  // invalidated: red cross only
    EXPECT_EQ(colunasPintadas(0), QStringLiteral("xxx."));  // cancelled and mailed
}

TEST_F(TfrmEmissaoTest, NovoCteGravadoAoSairDaPrimeiraAbaEComponentesDoPreco)
{
    abreJanela();
    // novo leaves cte() inserting. Moving to page 3 stores the record as COD 1, and editing goes
    // on afterwards.
    clica("novo");
    auto* edicao = filho<QTabWidget>("pgcEdicao");
    ASSERT_EQ(cte().estado(), db::DataSet::Estado::Inserindo);
    edicao->setCurrentIndex(3);  // "Serviços e Impostos"
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD FROM CTE")).toInt(), 1);
    ASSERT_TRUE(cte().editando());

    // The services dialog proposes TRANSPORTE. Typing 100 as its value makes VALOR_PRESTACAO 100
    // and stores the service with ORDEM 1.
    respondeDialogo([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Serviços CTe"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtDESCRICAO"))->text(), QStringLiteral("TRANSPORTE"));
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("edtVALOR")), QStringLiteral("100"));
    });
    clica("btnNovoServicos");
    EXPECT_DOUBLE_EQ(cte().valor(QStringLiteral("VALOR_PRESTACAO")).toDouble(), 100);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ORDEM FROM CTE_SERVICOS")).toInt(), 1);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();

    // CST index 5 enables the credit value but not the base reduction; index 2 then disables the
    // ICMS value.
    escolhe("cbCst", 5);  // "60"
    EXPECT_TRUE(filho<QLineEdit>("edtVCred")->isEnabled());
    EXPECT_FALSE(filho<QLineEdit>("edtPcRedBc")->isEnabled());
    escolhe("cbCst", 2);  // "40"
    EXPECT_FALSE(filho<QLineEdit>("edtVIcms")->isEnabled());
    // The ICMS follows the CST and the rate as they are typed.
    escolhe("cbCst", 0);  // "00"
    digita("edtPIcms", QStringLiteral("12"));
    // CST 00 with rate 12 on a base of 100 gives V_ICMS 100 × 12% = 12; changing to CST 40 brings
    // it back to 0.
    EXPECT_DOUBLE_EQ(cte().valor(QStringLiteral("BC")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(cte().valor(QStringLiteral("V_ICMS")).toDouble(), 12);
    escolhe("cbCst", 2);  // "40"
    EXPECT_DOUBLE_EQ(cte().valor(QStringLiteral("V_ICMS")).toDouble(), 0);

    edicao->setCurrentIndex(0);
    // Combo index 2 is stored as MODO 3, so the stored code is not the index. This mode also makes
    // the change-taker checkbox visible.
    escolhe("cbModo", 2);
    EXPECT_EQ(cte().valor(QStringLiteral("MODO")).toInt(), 3);
    EXPECT_TRUE(filho<QCheckBox>("chkAlteraTomador")->isVisibleTo(janela));
    // Model index 1 hides page 6 and shows page 7.
    escolhe("cbModelo", 1);
    EXPECT_FALSE(edicao->isTabVisible(6));
    EXPECT_TRUE(edicao->isTabVisible(7));
}

TEST_F(TfrmEmissaoTest, RecusasDeAlterarExcluirEAbrir)
{
    insereCte(1, QStringLiteral("NUMERO"), QStringLiteral("5"));
    insereCte(2, QStringLiteral("NUMERO, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, PROTOCOLO"),
              QStringLiteral("6, 'K', 'S', '135'"));
    abreJanela();
    // CT-e 2 is the current row: it has a key, the transmitted flag and a protocol.
    ASSERT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 2);
    // Editing is refused and a double-click on the grid does not leave the list page. After moving
    // to CT-e 1, which has only a number, deletion is refused too. The three messages are expected
    // in this order and nothing is deleted.
    clica("alterar");
    EXPECT_FALSE(cte().editando());
    Q_EMIT filho<ui::GradeConsulta>("VisualizaConsulta")->doubleClicked({});
    EXPECT_EQ(filho<QTabWidget>("Paginas")->currentIndex(), 0);

    lista().proximo();
    clica("excluir");
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("CT-e Já Transmitido"),
                           QStringLiteral("CTE já Autorizada! Não é possível alterar."),
                           QStringLiteral("Já gerado numeraçao para este CTe o mesmo pode ser Inutilizado!")}));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 2);
}

TEST_F(TfrmEmissaoTest, FiltroPeloTomadorEComAspas)
{
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (5, 'ALFA')"));
    // COM_TOMADOR 4 names COD_TOMADOR 5 as the taker, so only CT-e 1 has a taker name to match.
    insereCte(1, QStringLiteral("COM_TOMADOR, COD_TOMADOR"), QStringLiteral("4, 5"));
    insereCte(2);
    abreJanela();
    auto* grade = filho<ui::GradeConsulta>("VisualizaConsulta");
    // Column 7 searches by taker, and the lower-case "alf" matches ALFA.
    grade->escolheColunaBusca(7);
    EXPECT_EQ(janela->Descricao_campo_Busca(), QStringLiteral(" Tomador"));
    digita("edtFiltro", QStringLiteral("alf"));
    clica("btnFiltro");
    ASSERT_EQ(lista().quantidade(), 1);
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 1);
    // Filter text holding quotes, a semicolon and a keyword must simply match no row and raise no
    // message.
    digita("edtFiltro", QStringLiteral("'\"; DROP"));
    clica("btnFiltro");
    EXPECT_EQ(lista().quantidade(), 0);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    grade->escolheColunaBusca(0);  // the status column filters nothing
    digita("edtFiltro", QString());
    clica("btnFiltro");
    EXPECT_EQ(lista().quantidade(), 0);
}

TEST_F(TfrmEmissaoTest, CodigoDaParteECopiaDaChave)
{
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (5, 'ALFA')"));
    insereCte(1, QStringLiteral("ENVIO_CHAVE"), QStringLiteral("'35260711222333000181570010000001231000112318'"));
    abreJanela();
    clica("alterar");
    // An unknown code (77) shows a message and clears the box. A known code stores COD_REMETENTE
    // and shows the client's name in the combo.
    digita("edtCodRemetente", QStringLiteral("77"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Remetente não cadastrado")});
    EXPECT_TRUE(filho<QLineEdit>("edtCodRemetente")->text().isEmpty());
    digita("edtCodRemetente", QStringLiteral("5"));
    EXPECT_EQ(cte().valor(QStringLiteral("COD_REMETENTE")).toInt(), 5);
    EXPECT_EQ(filho<QComboBox>("cbRemetente")->currentText(), QStringLiteral("ALFA"));
    clica("gravar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_REMETENTE FROM CTE")).toInt(), 5);
    EXPECT_EQ(lista().valor(QStringLiteral("NOME_REMETENTE")).toString(), QStringLiteral("ALFA"))
        << "a lista mostra o nome gravado";

    // Puts the current CT-e's ENVIO_CHAVE on the clipboard and confirms with a message.
    janela->CopiarChave();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("35260711222333000181570010000001231000112318"));
    EXPECT_EQ(mensagens().last(), QStringLiteral("A chave do CT-e foi copiada!"));
}

// An NF-e whose issuer is not a client: the client register opens on the issuer's data with
// the CNPJ locked; once saved, the new CT-e has it as the sender and the NF-e in its list.
TEST_F(TfrmEmissaoTest, NovoComXmlCadastraORemetenteEmLinha)
{
    QTemporaryDir pasta;
    const QString semDigito =
        QStringLiteral("352106") + QStringLiteral("12ABC34501DE35") + QStringLiteral("55001000000007112345678");
    // Six, fourteen and twenty-three characters make the 43 that DigitoChaveAcesso takes; its
    // check digit completes the NF-e key. The emitter's CNPJ contains letters.
    const QString chave = semDigito + QString::number(documento::DigitoChaveAcesso(semDigito));
    QFile arquivo(pasta.filePath(QStringLiteral("nfe.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(
        QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe%1\" versao=\"4.00\">"
                       "<ide><serie>1</serie><nNF>7</nNF><dhEmi>2021-06-15T10:00:00-03:00</dhEmi></ide>"
                       "<emit><CNPJ>12ABC34501DE35</CNPJ><xNome>INDUSTRIA ALFA</xNome><enderEmit><cMun>3550308"
                       "</cMun></enderEmit></emit><total><ICMSTot><vNF>80.00</vNF></ICMSTot></total>"
                       "</infNFe></NFe>")
            .arg(chave)
            .toUtf8());
    arquivo.close();
    // The operator's file chooser will return this one file.
    operador.conjuntosArquivos = {{arquivo.fileName()}};
    abreJanela();
    // Queued before the click, this finds the client register among the top-level windows. It
    // checks that the CNPJ is locked and formatted, then saves the client.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* cliente = qobject_cast<ui::TfrmCadCliente*>(w);
            if (!cliente)
                continue;
            auto* cnpj = cliente->findChild<QLineEdit*>(QStringLiteral("edtCnpjCpf"));
            EXPECT_TRUE(cnpj->isReadOnly());
            EXPECT_EQ(cnpj->text(), QStringLiteral("12.ABC.345/01DE-35"));
            QTest::mouseClick(cliente->findChild<QAbstractButton*>(QStringLiteral("gravar")), Qt::LeftButton);
        }
    });
    clica("btnNovoComXml");
    // Besides the single warning, the CT-e is left in edit. The new client is its sender, the NF-e
    // key is in CTE_NOTAS, and CARGA_VALOR takes the 80.00 from vNF.
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("ATENÇÃO! É necessário cadastrar o remetente para continuar o CT-e!")});
    ASSERT_TRUE(cte().editando());
    EXPECT_EQ(cte().valor(QStringLiteral("COD_REMETENTE")),
              home.valor(QStringLiteral("SELECT COD_CLI FROM CLIENTE WHERE CNPJ_CLI = '12.ABC.345/01DE-35'")));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NFE_CHAVE FROM CTE_NOTAS")).toString(), chave);
    EXPECT_DOUBLE_EQ(cte().valor(QStringLiteral("CARGA_VALOR")).toDouble(), 80);
}

// The paper invoice's pick-up client shows its name; the row is numbered in its CT-e.
TEST_F(TfrmEmissaoTest, NotaFiscalComClienteDaRetirada)
{
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (5, 'ALFA')"));
    insereCte(1);
    abreJanela();
    clica("alterar");
    filho<QTabWidget>("pgcEdicao")->setCurrentIndex(2);
    filho<QTabWidget>("pgcCteNormal")->setCurrentIndex(1);
    respondeDialogo([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Nota Fiscal CT-e"));
        auto* retira = d->findChild<QLineEdit*>(QStringLiteral("edtNF_RETIRA"));
        QTest::keyClicks(retira, QStringLiteral("5"));
        // Typing alone does not finish editing, so editingFinished is emitted by hand. That
        // triggers the client look-up that fills lblClienteRetirada.
        Q_EMIT retira->editingFinished();
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblClienteRetirada"))->text(), QStringLiteral("ALFA"));
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("edtNF_NUM_DOC")), QStringLiteral("123"));
    });
    clica("btnNovoNotasFiscais");
    // ORDEM, NF_TIPO, NF_NUM_DOC and NF_RETIRA joined with dashes: the first row of CT-e 1, type
    // 0, number 123, pick-up client 5.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ORDEM || '-' || NF_TIPO || '-' || NF_NUM_DOC || '-' || NF_RETIRA "
                                        "FROM CTE_NOTAS WHERE COD_CTE = 1"))
                  .toString(),
              QStringLiteral("1-0-123-5"));
}

// F2 in a party's code box opens the client look-up.
TEST_F(TfrmEmissaoTest, F2AbreAConsultaDoCodigo)
{
    insereCte(1);
    abreJanela();
    clica("alterar");
    QString aberta;
    // Records the class name of whatever modal opens, then closes it so that keyClick returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        aberta = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    auto* codigo = filho<QLineEdit>("edtCodRemetente");
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F2);
    EXPECT_EQ(aberta, QStringLiteral("tarvo::ui::TFrmConsCli"));
}

// A refused NF-e key: the dialog comes back with what was typed, to be corrected.
TEST_F(TfrmEmissaoTest, ChaveRecusadaVoltaAoDialogoComODigitado)
{
    insereCte(1);
    abreJanela();
    clica("alterar");
    filho<QTabWidget>("pgcEdicao")->setCurrentIndex(2);
    filho<QTabWidget>("pgcCteNormal")->setCurrentIndex(1);
    filho<QTabWidget>("pgcDocumentos")->setCurrentIndex(1);
    const QString invalida = QStringLiteral("35210612345678000195550010000012341000012343");
    QString mostrada;
    // Nested timers are used here. The outer one types the key and accepts. The inner one, queued
    // from within it, catches the dialog reopened with the same text, reads it, and rejects it to
    // end the loop.
    respondeDialogo([&](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("edtNFE_CHAVE")), invalida);
        QTimer::singleShot(0, [&] {
            auto* denovo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(denovo, nullptr);
            mostrada = denovo->findChild<QLineEdit*>(QStringLiteral("edtNFE_CHAVE"))->text();
            denovo->reject();
        });
    });
    clica("btnNovoNFes");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("A chave da NF-e Informada não é válida!")});
    EXPECT_EQ(mostrada, invalida);
    // Rejecting the reopened dialog stores no NF-e.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS")).toInt(), 0);
}

// Every page of the CT-e fits a 1366x768 screen or scrolls; the CFOP list shows its codes
// whole, transport services first. The pictures stay beside the test program.
TEST_F(TfrmEmissaoTest, PaginasCabemNaTelaPequena)
{
    // UPDATE OR INSERT ... MATCHING lets these CFOP rows be seeded whether or not they already
    // exist.
    home.executa(
        QStringLiteral("UPDATE OR INSERT INTO CFOP (COD_CFO, NOME_CFO) VALUES (1101, 'COMPRA PARA "
                       "INDUSTRIALIZACAO') MATCHING (COD_CFO)"));
    home.executa(
        QStringLiteral("UPDATE OR INSERT INTO CFOP (COD_CFO, NOME_CFO) VALUES (5353, 'PRESTACAO DE SERVICO "
                       "DE TRANSPORTE A ESTABELECIMENTO COMERCIAL') MATCHING (COD_CFO)"));
    abreJanela();
    clica("novo");
    // Collects problems for the list page and then for each visible edit page in turn; hidden
    // pages are skipped.
    QStringList problemas = teste::confereTelaPequena(*janela, QStringLiteral("cte-lista"));
    auto* edicao = filho<QTabWidget>("pgcEdicao");
    for (int i = 0; i < edicao->count(); ++i) {
        if (!edicao->isTabVisible(i))
            continue;
        edicao->setCurrentIndex(i);
        problemas << teste::confereTelaPequena(*janela, QStringLiteral("cte-pagina-%1").arg(i));
    }
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();

    edicao->setCurrentIndex(0);
    auto* cfop = filho<QComboBox>("cbCfop");
    // The first item's leading four characters are its code. It must exceed 5000 and have last
    // three digits in 350 to 360 or equal to 932; for example, 5353 gives 353, which passes.
    const int primeiro = cfop->itemText(0).left(4).toInt();
    EXPECT_TRUE(primeiro > 5000 && ((primeiro % 1000 >= 350 && primeiro % 1000 <= 360) || primeiro % 1000 == 932))
        << cfop->itemText(0).toStdString();
    // Prefix searches give each code's row, and the transport code 5353 must sort before 1101.
    EXPECT_LT(cfop->findText(QStringLiteral("5353"), Qt::MatchStartsWith),
              cfop->findText(QStringLiteral("1101"), Qt::MatchStartsWith));
    // The popup is opened so the view has real column widths. Column 0 must be at least as wide as
    // the whole 5353 entry measured in the view's font.
    cfop->showPopup();
    auto* lista = qobject_cast<QTableView*>(cfop->view());
    ASSERT_NE(lista, nullptr);
    const QString transporte = cfop->itemText(cfop->findText(QStringLiteral("5353"), Qt::MatchStartsWith));
    EXPECT_GE(lista->columnWidth(0), lista->fontMetrics().horizontalAdvance(transporte)) << "o texto cabe na coluna";
    lista->window()->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("telas/cfop.png")));
    cfop->hidePopup();
}

// The form's long lists filter as the operator types: a "1" left in the CFOP list chooses
// nothing; "SAO PA" proposes São Paulo and Enter stores the proposal chosen; Escape undoes.
TEST_F(TfrmEmissaoTest, ListasLongasFiltramAoDigitar)
{
    home.executa(
        QStringLiteral("UPDATE OR INSERT INTO CFOP (COD_CFO, NOME_CFO) VALUES (1101, 'COMPRA PARA "
                       "INDUSTRIALIZACAO') MATCHING (COD_CFO)"));
    home.executa(
        QStringLiteral("UPDATE OR INSERT INTO CFOP (COD_CFO, NOME_CFO) VALUES (5353, 'PRESTACAO DE SERVICO "
                       "DE TRANSPORTE') MATCHING (COD_CFO)"));
    insereCte(1, QStringLiteral("CFOP"), QStringLiteral("5353"));
    abreJanela();
    clica("alterar");
    auto* cfop = filho<QComboBox>("cbCfop");
    // A bare "1" followed by Tab chooses nothing, so CFOP keeps the 5353 stored before.
    digitaNaLista("cbCfop", QStringLiteral("1"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(cte().valor(QStringLiteral("CFOP")).toInt(), 5353);
    EXPECT_TRUE(cfop->currentText().startsWith(QStringLiteral("5353-"))) << cfop->currentText().toStdString();

    digitaNaLista("cbIniIbge", QStringLiteral("SAO PA"));
    auto* propostas = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    ASSERT_NE(propostas, nullptr);
    QStringList textos;
    for (int i = 0; i < propostas->model()->rowCount(); ++i)
        textos << propostas->model()->index(i, 0).data().toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("São Paulo / SP - 3550308")))
        << textos.join(QLatin1Char('|')).toStdString();
    // Every proposal starts with "São Pa" even though "SAO PA" was typed, so matching ignores
    // accents and case.
    for (const QString& texto : textos)
        EXPECT_TRUE(texto.startsWith(QStringLiteral("São Pa"))) << texto.toStdString();
    const QDir telas(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("telas")));
    telas.mkpath(QStringLiteral("."));
    janela->grab().save(telas.filePath(QStringLiteral("cte-municipio.png")));
    propostas->grab().save(telas.filePath(QStringLiteral("cte-municipio-propostas.png")));
    // The rest of the name goes to destinoDasTeclas() rather than a fixed widget. Return then
    // stores the IBGE code of the chosen proposal.
    for (const QChar c : QStringLiteral("ULO / SP"))
        QTest::keyClick(destinoDasTeclas(), c.toLatin1());
    tecla(Qt::Key_Return);
    EXPECT_EQ(cte().valor(QStringLiteral("INI_IBGE")).toString(), QStringLiteral("3550308"));

    digitaNaLista("cbIniIbge", QStringLiteral("XYZ"));
    // Escape after "XYZ" puts the combo back on the entry chosen before.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(filho<QComboBox>("cbIniIbge")->currentText(), QStringLiteral("São Paulo / SP - 3550308"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
}

// The list's "Tomador" is the payer the taker indicator names, and the joined names follow a
// save at once.
TEST_F(TfrmEmissaoTest, TomadorDaListaPeloIndicadorAposSalvar)
{
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (5, 'ALFA')"));
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (6, 'BETA')"));
    // With COM_TOMADOR 0 and sender 5, the list's taker column 7 reads ALFA.
    insereCte(1, QStringLiteral("COD_REMETENTE, COM_TOMADOR"), QStringLiteral("5, 0"));
    abreJanela();
    const QAbstractItemModel* lista = filho<ui::GradeConsulta>("VisualizaConsulta")->model();
    const auto coluna = [&](int c) { return lista->index(0, c).data().toString(); };
    EXPECT_EQ(coluna(7), QStringLiteral("ALFA"));
    clica("alterar");
    digita("edtCodDestinatario", QStringLiteral("6"));
    // Index 3 picks the recipient as taker. After saving, columns 7 and 10 read BETA and column 6
    // keeps the sender ALFA.
    escolhe("cbComTomador", 3);  // "Destinatário"
    clica("gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(coluna(7), QStringLiteral("BETA"));
    EXPECT_EQ(coluna(10), QStringLiteral("BETA"));
    EXPECT_EQ(coluna(6), QStringLiteral("ALFA"));
}

// A CT-e opened from the list with Enter: the form holds that one CT-e whole, and once saved the
// list shows the new value on the same row.
TEST_F(TfrmEmissaoTest, AlteracaoGravadaApareceNaLista)
{
    for (int cod : {1, 2, 3})
        insereCte(cod, QStringLiteral("VALOR_PRESTACAO, OBS"), QStringLiteral("10, 'OBS %1'").arg(cod));
    abreJanela();
    ASSERT_TRUE(lista().localiza(QStringLiteral("COD"), 2));
    auto* grade = filho<ui::GradeConsulta>("VisualizaConsulta");
    grade->setFocus();
    // Enter on the grid opens the edit page with cte() holding just CT-e 2.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(filho<QTabWidget>("Paginas")->currentIndex(), 1);
    EXPECT_EQ(cte().quantidade(), 1);
    EXPECT_EQ(cte().valor(QStringLiteral("OBS")).toString(), QStringLiteral("OBS 2"));
    filho<QTabWidget>("pgcEdicao")->setCurrentIndex(3);  // "Serviços e Impostos"
    digita("edtValorPrestacao", QStringLiteral("250"));
    // Back on the list, another row; the edit page shown again puts the list on its CT-e.
    auto* paginas = filho<QTabWidget>("Paginas");
    paginas->setCurrentIndex(0);
    lista().proximo();
    paginas->setCurrentIndex(1);
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 2);
    clica("gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // LIST over rows ordered by COD gives "10 250 10", so only CT-e 2 changed.
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT LIST(CAST(VALOR_PRESTACAO AS INTEGER), ' ') FROM (SELECT VALOR_PRESTACAO "
                                  "FROM CTE ORDER BY COD)"))
            .toString(),
        QStringLiteral("10 250 10"));
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 2);
    EXPECT_EQ(naGrade(1), QStringLiteral("2"));
    // Only the leading 250 of the displayed value is compared.
    EXPECT_TRUE(naGrade(5).startsWith(QStringLiteral("250"))) << naGrade(5).toStdString();
}

// A new CT-e is the list's current row once saved, and so is one stored by leaving its first
// page and then cancelled.
TEST_F(TfrmEmissaoTest, NovoCteFicaAtualNaLista)
{
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (5, 'ALFA')"));
    insereCte(1);
    insereCte(2);
    abreJanela();
    ASSERT_TRUE(lista().localiza(QStringLiteral("COD"), 1));
    clica("novo");
    // The new CT-e gets COD 3 once saved. It is the current row, with its number in grid column 1
    // and the sender's name in column 6.
    digita("edtCodRemetente", QStringLiteral("5"));
    clica("gravar");
    ASSERT_EQ(lista().quantidade(), 3);
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 3);
    EXPECT_EQ(naGrade(1), QStringLiteral("3"));
    EXPECT_EQ(naGrade(6), QStringLiteral("ALFA"));

    clica("novo");
    // The second new record is stored on leaving page 0, which puts the state at Editando. Cancel
    // therefore leaves it in the list as COD 4, the current row.
    filho<QTabWidget>("pgcEdicao")->setCurrentIndex(3);
    ASSERT_EQ(cte().estado(), db::DataSet::Estado::Editando);
    clica("cancelar");
    ASSERT_EQ(lista().quantidade(), 4);
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 4);
    EXPECT_EQ(naGrade(1), QStringLiteral("4"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
}

// Deleting from the list takes the CT-e's lists with it; the list keeps its place.
TEST_F(TfrmEmissaoTest, ExcluirDaListaApagaAsListasDoCte)
{
    for (int cod : {1, 2, 3}) {
        insereCte(cod);
        // Each CT-e gets one CTE_OBS_FISCO row linked by COD_CTE.
        home.executa(QStringLiteral("INSERT INTO CTE_OBS_FISCO (COD_CTE, COD_EMP, ORDEM, TEXTO) VALUES (%1, 1, 1, 'T')")
                         .arg(cod));
    }
    abreJanela();
    ASSERT_TRUE(lista().localiza(QStringLiteral("COD"), 2));
    // One true answer confirms the delete of CT-e 2. Codes 1 and 3 then remain in both tables, and
    // CT-e 1 becomes current.
    operador.respostas = {true};
    clica("excluir");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT LIST(COD) FROM CTE")).toString(), QStringLiteral("1,3"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT LIST(COD_CTE) FROM CTE_OBS_FISCO")).toString(), QStringLiteral("1,3"));
    ASSERT_EQ(lista().quantidade(), 2);
    EXPECT_EQ(lista().valor(QStringLiteral("COD")).toInt(), 1);
    EXPECT_EQ(naGrade(1), QStringLiteral("1"));
}

}  // namespace
