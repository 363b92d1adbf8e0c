/*
 * Drives the user-group maintenance form through its tabs, buttons and grid against the temporary
 * home's database, seeded with three groups. It checks the data set's state, the stored rows, and
 * the permission requests and questions seen by a scripted operator. Each test calls abre() first.
 * abre() builds the form with a permission callback that logs every request as "funcao/tipo" and
 * refuses the types listed in recusados. Widgets are reached by object name, and stored values are
 * read straight from GRUPO_USUARIO through the home rather than through the form.
 */
#include "CadastroGrupoTeste.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/ui/GradeConsulta.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;
using Estado = db::DataSet::Estado;

namespace {

// Text of the notice the form shows when the permission callback refuses a request.
const QString semPermissao = QStringLiteral("Você não tem permissão para esta função");

class TfrmCadNovoTest : public ::testing::Test {
protected:
    // Code 12 is the highest seeded code, and the tests expect the next new record to get code 13.
    // A filter of "2" on the code column matches both 2 and 12.
    void SetUp() override
    {
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (2, 'ALFA', 'N')"));
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (3, 'BETA', 'N')"));
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (12, 'GAMA', 'S')"));
        conexao.conecta();
    }

    // With abreDados false, the form is built without loading its data, which is the closed state
    // the button test starts from.
    teste::CadastroGrupoTeste& abre(bool abreDados = true)
    {
        // The lambda captures this, so recusados is read at each request and a change to it after
        // abre() still applies.
        janela = new teste::CadastroGrupoTeste(
            conexao, operador,
            [this](const QString& funcao, const QString& tipo) {
                pedidos << funcao + QLatin1Char('/') + tipo;
                return !recusados.contains(tipo);
            },
            abreDados);
        janela->show();
        return *janela;
    }

    // Looks a child up by object name. A missing child fails the test with that name and returns
    // null.
    template <typename T = QWidget>
    T* w(const char* nome)
    {
        T* achado = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }
    void clica(const char* nome) { w<QPushButton>(nome)->click(); }
    QLineEdit* nome() { return w<QLineEdit>("edtNome"); }
    ui::GradeConsulta* grade() { return w<ui::GradeConsulta>("VisualizaConsulta"); }
    db::DataSet& dados() { return *janela->DSPadrao(); }
    // Object name of the visible tab: tsConsulta for the grid and tsManutencao for the edit boxes.
    QString pagina() { return w<QTabWidget>("Paginas")->currentWidget()->objectName(); }
    QVariant nomeGravado(int codigo)
    {
        return home.valor(QStringLiteral("SELECT NOME_GRUPO FROM GRUPO_USUARIO WHERE COD_GRUPO = :C"),
                          {{QStringLiteral("C"), codigo}});
    }
    // Column 1 is the name column (a click on its header selects NOME_GRUPO below), so this
    // returns the group names in grid order.
    QStringList linhasDaGrade()
    {
        QStringList linhas;
        for (int i = 0; i < grade()->model()->rowCount(); ++i)
            linhas << grade()->model()->index(i, 1).data().toString();
        return linhas;
    }
    // One character per button, in the fixed order novo, gravar, cancelar, alterar, excluir,
    // Atualizar, with '1' when enabled. For example, "100111" means only Novo, Alterar, Excluir
    // and Atualizar are on.
    QString botoesLigados()
    {
        QString s;
        for (const char* b : {"novo", "gravar", "cancelar", "alterar", "excluir", "Atualizar"})
            s += w<QPushButton>(b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Clearing first makes each call replace the previous filter text rather than extend it. Enter
    // then applies the filter.
    void filtra(const QString& texto)
    {
        w<QLineEdit>("edtFiltro")->clear();
        QTest::keyClicks(w<QLineEdit>("edtFiltro"), texto);
        QTest::keyClick(w<QLineEdit>("edtFiltro"), Qt::Key_Return);
    }
    // janela is a QPointer, so after a test in which the window deleted itself this deletes a null
    // pointer and does nothing.
    void TearDown() override { delete janela; }

    // home is declared before conexao because the connection's initializer reads
    // home.parametros(), and members are built in declaration order.
    teste::HomeTemporaria home;
    db::Conexao conexao{home.parametros()};
    teste::InteracaoRoteirizada operador;
    QStringList pedidos;
    QStringList recusados;
    QPointer<teste::CadastroGrupoTeste> janela;
};

// With no data loaded every button is off. Filtrar() loads the grid and turns on the browsing
// buttons. During insert or edit only Gravar, Cancelar and Excluir stay enabled.
TEST_F(TfrmCadNovoTest, BotoesSeguemOEstado)
{
    abre(false);
    EXPECT_EQ(botoesLigados(), QStringLiteral("000000")) << "fechado";
    janela->Filtrar();
    EXPECT_EQ(botoesLigados(), QStringLiteral("100111")) << "navegando";
    clica("novo");
    EXPECT_EQ(botoesLigados(), QStringLiteral("011010")) << "inserindo";
    clica("cancelar");
    // Cancelar first returns the form to browsing so that Alterar can be pressed.
    clica("alterar");
    EXPECT_EQ(botoesLigados(), QStringLiteral("011010")) << "editando";
}

TEST_F(TfrmCadNovoTest, IncluiAlteraEExclui)
{
    abre();
    EXPECT_EQ(pagina(), QStringLiteral("tsConsulta"));
    const int linhas = grade()->model()->rowCount();

    clica("novo");
    EXPECT_EQ(pagina(), QStringLiteral("tsManutencao"));
    EXPECT_EQ(dados().estado(), Estado::Inserindo);
    EXPECT_EQ(w<QComboBox>("cbSuper")->currentText(), QStringLiteral("NÃO")) << "padrão do novo registro";
    QTest::keyClicks(nome(), QStringLiteral("motoristas"));
    // setCurrentIndex does not emit activated, so the test emits it to hand the choice to the form
    // as an operator's pick would. Index 0 is stored as "S".
    w<QComboBox>("cbSuper")->setCurrentIndex(0);
    emit w<QComboBox>("cbSuper")->activated(0);
    clica("gravar");
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    // The name typed in lower case is stored in upper case.
    EXPECT_EQ(nomeGravado(13).toString(), QStringLiteral("MOTORISTAS"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SUPER_GRUPO FROM GRUPO_USUARIO WHERE COD_GRUPO = 13")).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(grade()->model()->rowCount(), linhas + 1);

    clica("alterar");
    EXPECT_EQ(dados().estado(), Estado::Editando);
    QTest::keyClicks(nome(), QStringLiteral(" X"));
    clica("cancelar");
    EXPECT_EQ(nome()->text(), QStringLiteral("MOTORISTAS")) << "cancelar volta o valor";
    EXPECT_EQ(nomeGravado(13).toString(), QStringLiteral("MOTORISTAS"));

    // Typing alone, without pressing Alterar, puts the record into edit.
    QTest::keyClicks(nome(), QStringLiteral(" 2"));
    EXPECT_EQ(dados().estado(), Estado::Editando) << "digitar põe o registro em edição";
    clica("gravar");
    EXPECT_EQ(pedidos.size(), 3) << "o direito de alterar é conferido antes de gravar";
    EXPECT_EQ(nomeGravado(13).toString(), QStringLiteral("MOTORISTAS 2"));
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("/I"), QStringLiteral("/A"), QStringLiteral("/A")}));

    // The scripted answer to the delete confirmation: false keeps the row, true deletes it. Each
    // question is recorded in operador.mensagens.
    operador.respostas = {false};
    clica("excluir");
    EXPECT_EQ(nomeGravado(13).toString(), QStringLiteral("MOTORISTAS 2"));
    operador.respostas = {true};
    clica("excluir");
    EXPECT_TRUE(nomeGravado(13).isNull());
    EXPECT_EQ(grade()->model()->rowCount(), linhas);
    ASSERT_EQ(operador.mensagens.size(), 2);
    for (const auto& m : operador.mensagens) {
        EXPECT_EQ(m.mensagem, QStringLiteral("Tem certeza que deseja excluir este registro?"));
        EXPECT_EQ(m.titulo, QStringLiteral("Quorvia"));
        EXPECT_EQ(m.tipo, QStringLiteral("PERGUNTA"));
    }
}

TEST_F(TfrmCadNovoTest, AtualizarLeDeNovoEDuploCliqueMostraOCadastro)
{
    abre();
    // The row is inserted behind the form's back, so only a new read through Atualizar shows it.
    home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (20, 'DELTA', 'N')"));
    EXPECT_FALSE(linhasDaGrade().contains(QStringLiteral("DELTA")));
    clica("Atualizar");
    EXPECT_TRUE(linhasDaGrade().contains(QStringLiteral("DELTA")));

    const QModelIndex beta = grade()->model()->index(linhasDaGrade().indexOf(QStringLiteral("BETA")), 1);
    // Emitting doubleClicked does not move the current row, so the row is selected first for the
    // form to show BETA.
    grade()->setCurrentIndex(beta);
    emit grade()->doubleClicked(beta);
    EXPECT_EQ(pagina(), QStringLiteral("tsManutencao"));
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    EXPECT_EQ(nome()->text(), QStringLiteral("BETA"));
}

TEST_F(TfrmCadNovoTest, ExcluirDuranteInclusaoSoDesfazAInclusao)
{
    abre();
    // The grid's row count taken here is later compared with the table's COUNT(*), so the delete
    // must leave the stored rows exactly as they were.
    const int linhas = grade()->model()->rowCount();
    clica("novo");
    QTest::keyClicks(nome(), QStringLiteral("NOVO"));
    operador.respostas = {true};
    clica("excluir");
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM GRUPO_USUARIO")).toInt(), linhas);
}

TEST_F(TfrmCadNovoTest, DireitoRecusadoCancelaENaoMudaNada)
{
    // All three types are refused before abre(), so each attempt must yield exactly one INFO
    // notice and no change. The helper clears the messages after each check.
    recusados = {QStringLiteral("I"), QStringLiteral("A"), QStringLiteral("E")};
    abre();
    auto mensagemUnicaDePermissao = [this] {
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, semPermissao);
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Quorvia - Permissões"));
        EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("INFO"));
        operador.mensagens.clear();
    };

    clica("novo");
    EXPECT_EQ(pagina(), QStringLiteral("tsManutencao"));
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    mensagemUnicaDePermissao();

    // Moves to code 2 without going through the form, so the typed letter lands on a stored record
    // that must keep ALFA.
    dados().localiza(QStringLiteral("COD_GRUPO"), 2);
    QTest::keyClicks(nome(), QStringLiteral("Z"));
    // Lets queued events run so any deferred handling of the refused edit is finished before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    EXPECT_EQ(nome()->text(), QStringLiteral("ALFA"));
    mensagemUnicaDePermissao();

    clica("alterar");
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    mensagemUnicaDePermissao();

    operador.respostas = {true};
    clica("excluir");
    mensagemUnicaDePermissao();
    // The single scripted answer is left unused, which shows the delete question was never asked.
    EXPECT_EQ(operador.respostas.size(), 1) << "sem direito, nada é perguntado";
    EXPECT_EQ(nomeGravado(2).toString(), QStringLiteral("ALFA"));
}

TEST_F(TfrmCadNovoTest, FecharComRegistroEmEdicaoPergunta)
{
    abre();
    clica("novo");
    QTest::keyClicks(nome(), QStringLiteral("RASCUNHO"));
    // Answering no to the question about the record in edit keeps the window open and the draft
    // intact.
    operador.respostas = {false};
    clica("sair");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(dados().estado(), Estado::Inserindo);
    EXPECT_EQ(nome()->text(), QStringLiteral("RASCUNHO"));
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Registro está sendo editado e será cancelado."));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("PERGUNTA"));

    operador.respostas = {true};
    // Escape also closes the window. With a yes the draft is cancelled and the window deletes
    // itself later, so deferred deletions are run to let the QPointer become null.
    QTest::keyClick(nome(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull()) << "a janela se libera ao fechar";
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM GRUPO_USUARIO WHERE NOME_GRUPO = 'RASCUNHO'")).toInt(),
              0);
}

TEST_F(TfrmCadNovoTest, ColunaDeBuscaFiltroEBuscaFina)
{
    abre();
    QHeaderView* titulos = grade()->horizontalHeader();
    auto negrito = [&](int coluna) {
        return grade()->model()->headerData(coluna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_EQ(janela->Busca_campo(), QStringLiteral("COD_GRUPO"));
    EXPECT_TRUE(negrito(0));
    // A real click inside header section 1, 5 pixels from its left edge, changes the search
    // column. A bold header font marks the current search column.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(janela->Busca_campo(), QStringLiteral("NOME_GRUPO"));
    EXPECT_EQ(janela->Descricao_campo_Busca(), QStringLiteral("Grupo"));
    EXPECT_FALSE(negrito(0));
    EXPECT_TRUE(negrito(1));

    // The filter is shown in upper case and matches part of the name.
    filtra(QStringLiteral("et"));
    EXPECT_EQ(w<QLineEdit>("edtFiltro")->text(), QStringLiteral("ET"));
    EXPECT_EQ(linhasDaGrade(), QStringList{QStringLiteral("BETA")});

    // Text with a quote matches no name, and the later empty filter listing all four rows shows
    // that nothing was changed.
    filtra(QStringLiteral("' OR 1=1 --"));
    EXPECT_TRUE(linhasDaGrade().isEmpty());
    filtra(QString());
    EXPECT_EQ(linhasDaGrade().size(), 4) << "o filtro vazio lista tudo e nada foi alterado";

    // The signal is called directly, as a header click would emit it, to search by code.
    titulos->sectionClicked(0);
    filtra(QStringLiteral("2"));
    EXPECT_EQ(linhasDaGrade(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("GAMA")})) << "código 2 e 12";

    filtra(QString());
    titulos->sectionClicked(1);
    // Typing in Localizar moves the data set's current record to the matching name, and the grid's
    // current row follows it.
    QTest::keyClicks(w<QLineEdit>("Localizar"), QStringLiteral("ga"));
    EXPECT_EQ(dados().valor(QStringLiteral("NOME_GRUPO")).toString(), QStringLiteral("GAMA"));
    EXPECT_EQ(grade()->currentIndex().row(), dados().linhaAtual());
}

// The filter ignores case and accents.
TEST_F(TfrmCadNovoTest, FiltroIgnoraAcentos)
{
    home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (20, 'São Paulo', 'N')"));
    abre();
    // Selects the name column so that the filter applies to NOME_GRUPO.
    grade()->horizontalHeader()->sectionClicked(1);
    filtra(QStringLiteral("sao pa"));
    EXPECT_EQ(linhasDaGrade(), QStringList{QStringLiteral("São Paulo")});
}

// "Novo" and "Alterar" put the focus on the first box, Enter goes on to the next control, and
// after "Salvar" or "Cancelar" the focus is on "Novo", never on "Excluir".
TEST_F(TfrmCadNovoTest, FocoSegueAEdicao)
{
    abre();
    janela->activateWindow();
    // Qt reports focus only for an active window, so the test waits until the window is activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.data()));
    EXPECT_TRUE(w<QLineEdit>("edtFiltro")->hasFocus());

    clica("novo");
    EXPECT_TRUE(nome()->hasFocus());
    QTest::keyClicks(nome(), QStringLiteral("delta"));
    // Return in a box moves focus to the next control and does not save.
    QTest::keyClick(nome(), Qt::Key_Return);
    EXPECT_TRUE(w<QComboBox>("cbSuper")->hasFocus()) << "Enter vai ao próximo controle";
    EXPECT_EQ(dados().estado(), Estado::Inserindo) << "Enter não grava";
    // click() does not move focus by itself, so the test gives the button focus as a pointer click
    // would before checking where the focus ends up.
    w<QPushButton>("gravar")->setFocus();
    clica("gravar");
    EXPECT_EQ(dados().estado(), Estado::Navegando);
    EXPECT_TRUE(w<QPushButton>("novo")->hasFocus());

    clica("alterar");
    EXPECT_TRUE(nome()->hasFocus());
    w<QPushButton>("cancelar")->setFocus();
    clica("cancelar");
    EXPECT_TRUE(w<QPushButton>("novo")->hasFocus());
}

// A row locked by another workstation: the save fails with the database's message, the
// typed change stays in the window and saving again after the lock is released works.
TEST_F(TfrmCadNovoTest, GravarRegistroBloqueadoMantemAEdicao)
{
    abre();
    // A second connection with its own open transaction updates row 3 to its own value. That holds
    // a lock on the row until rollback.
    db::Conexao outra(home.parametros());
    outra.conecta();
    db::Transacao bloqueio(outra);
    bloqueio.inicia();
    db::Consulta trava(bloqueio);
    trava.prepara(QStringLiteral("UPDATE GRUPO_USUARIO SET NOME_GRUPO = NOME_GRUPO WHERE COD_GRUPO = 3"));
    trava.executa();

    dados().localiza(QStringLiteral("COD_GRUPO"), 3);
    clica("alterar");
    QTest::keyClicks(nome(), QStringLiteral(" B"));
    // While the lock is held the save fails: an ERRO message appears and the record stays in edit
    // with the typed text.
    clica("gravar");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_FALSE(operador.mensagens[0].mensagem.isEmpty());
    EXPECT_EQ(dados().estado(), Estado::Editando);
    EXPECT_EQ(nome()->text(), QStringLiteral("BETA B"));

    // Releasing the lock lets a second Gravar save the same pending edit.
    bloqueio.rollback();
    clica("gravar");
    EXPECT_EQ(nomeGravado(3).toString(), QStringLiteral("BETA B"));
}

}  // namespace
