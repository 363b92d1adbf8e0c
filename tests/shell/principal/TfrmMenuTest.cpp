/*
 * Tests of the main menu window against a real database. The fixture fills the shared Contexto,
 * builds the window on the home that the ShellComBanco set-up made, registers the modules, shows
 * the window and waits for its start-up timers. Each test then drives actions, shortcut tiles and
 * the exit dialog by object name. It checks enabled and visible state, the open sub-windows and
 * the messages recorded in operador. The CT-e numbers in PARAMETROS_CTE decide which issuing
 * modules are on. TearDown deletes the window and resets Contexto, so one test's user and company
 * do not reach the next.
 */
#include "app/modulos/ListaModulos.h"
#include "cte/ui/TfrmEmissao.h"
#include "registers/ui/TfrmCadCliente.h"
#include "registers/ui/TfrmCadFuncionario.h"
#include "shell/ShellComBanco.h"
#include "shell/TListaMultiThread.h"
#include "shell/principal/menu/TfrmAtalhos.h"
#include "shell/principal/menu/TfrmEncerrar.h"
#include "shell/principal/menu/TfrmMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::teste;
using Atalho = ui::TfrmAtalhos::Atalho;

namespace {

// The main window on a home made by the set-up, the administrator working for company 1.
class JanelaMenu : public ShellComBanco {
protected:
    // The user, group and company are set before the window is built, so its panels show them; the
    // first test expects "1 - EMPRESA TESTE" and "1 - ADMIN ( SUPER GRUPO )".
    void SetUp() override
    {
        ShellComBanco::SetUp();
        Contexto& ctx = contexto();
        ctx.vNomeUsuario = QStringLiteral("ADMIN");
        ctx.vNomeGrupo = QStringLiteral("SUPER GRUPO");
        ctx.vCodEmpresa = 1;
        ctx.vRazaoEmpresa = QStringLiteral("EMPRESA TESTE");
        // Emptied so that the seed script's run shows.
        home.executa(QStringLiteral("DELETE FROM CORRECAO_GRUPO"));
        // menu is a QPointer, so it turns null once the window is deleted, for example after an
        // exit answer that closes it; RespostasDoEncerramento relies on this.
        menu = new ui::TfrmMenu(*dm, trabalhadores);
        ui::registraModulos(*menu);
        menu->show();
        // An ASSERT inside SetUp only returns from SetUp, so the wait for the start-up timers is
        // skipped when the window never shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.data()));
        // The start-up timers: parameters, then the seed script.
        QTest::qWait(600);
    }
    void TearDown() override
    {
        // If the window was already deleted, data() is null and the delete does nothing.
        delete menu.data();
        contexto() = Contexto();
    }

    // Returns nullptr when no action carries that object name.
    QAction* acao(const char* nome) const { return menu->findChild<QAction*>(QString::fromLatin1(nome)); }
    ui::TfrmAtalhos* atalhos() const { return menu->FormAberto<ui::TfrmAtalhos>(); }
    // The tile's state is read from its "habilitado" property and not from isEnabled. A tile
    // marked off still takes clicks, which is how
    // AtalhosDeEmissaoSemModuloRespondemModuloNaoHabilitado gets "Módulo não habilitado".
    bool tileHabilitado(Atalho atalho) const { return atalhos()->tile(atalho)->property("habilitado").toBool(); }
    void defineNumeros(const QVariant& cte, const QVariant& cteos, int empresa = 1)
    {
        // Writes straight to the table; the window sees the change only when something reads it
        // again, such as AtualizaModulos, the report menu opening or a tile click. A null QVariant
        // stores NULL.
        home.executa(
            QStringLiteral("UPDATE PARAMETROS_CTE SET NUMERO_INICIAL = :n, CTEOS_NUMERO = :os WHERE COD_EMP = :e"),
            {{QStringLiteral("n"), cte}, {QStringLiteral("os"), cteos}, {QStringLiteral("e"), empresa}});
    }
    // Counts MDI sub-windows, and the shortcuts window is one of them: 1 at start, 3 after two
    // registers open.
    int janelas() const { return int(menu->area()->subWindowList().size()); }

    // Answers the exit dialog, once it is shown, with one of its buttons.
    static void respondeEncerrar(const char* botao)
    {
        // The exit dialog is modal, so close() or the "Sair" action blocks in its event loop; this
        // timer fires inside that loop and clicks the named button. A failing ASSERT_NE only
        // leaves the lambda.
        QTimer::singleShot(50, [botao] {
            auto* dialogo = qobject_cast<ui::TfrmEncerrar*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            QTest::mouseClick(dialogo->findChild<QPushButton*>(QString::fromLatin1(botao)), Qt::LeftButton);
        });
    }

    TListaMultiThread trabalhadores;
    QPointer<ui::TfrmMenu> menu;
};

TEST_F(JanelaMenu, InicioMostraEmpresaUsuarioEAtalhos)
{
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Menu Principal Emissor de CT-e"));
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("painelEmpresa"))->text(), QStringLiteral("1 - EMPRESA TESTE"));
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("painelUsuario"))->text(),
              QStringLiteral("1 - ADMIN ( SUPER GRUPO )"));
    ASSERT_NE(atalhos(), nullptr);
    EXPECT_EQ(janelas(), 1);
    // A new database has its numbering at zero: no issuing module yet.
    for (const char* modulo : {"acaoCTe", "acaoMDFe", "acaoCTeOS"})
        EXPECT_FALSE(acao(modulo)->isEnabled()) << modulo;
    // These commands exist but stay hidden whatever the numbering.
    for (const char* oculto : {"acaoRotas", "acaoSiglas", "acaoCIOT"})
        EXPECT_FALSE(acao(oculto)->isVisible()) << oculto;
    // The seed script ran.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CORRECAO_GRUPO")).toInt(), 14);
    // The joined messages are printed only when the check fails.
    EXPECT_TRUE(operador.mensagens.isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(JanelaMenu, PainelDoServicoMostraOUltimoStatus)
{
    const QString texto = QStringLiteral("SEFAZ SP: indisponível (108 às 10:00) – contingência: SVC-RS");
    // The second call must replace the first: one panel only, holding the latest text and tooltip.
    menu->mostraStatusServico(QStringLiteral("SEFAZ SP: consultando..."), {});
    menu->mostraStatusServico(texto, QStringLiteral("Serviço Paralisado Momentaneamente"));
    const QList<QLabel*> paineis = menu->findChildren<QLabel*>(QStringLiteral("painelStatusServico"));
    ASSERT_EQ(paineis.size(), 1);
    EXPECT_EQ(paineis[0]->text(), texto);
    EXPECT_EQ(paineis[0]->toolTip(), QStringLiteral("Serviço Paralisado Momentaneamente"));
}

TEST_F(JanelaMenu, ModulosSeguemOsNumerosDaEmpresa)
{
    struct Caso {
        QVariant cte, cteos;
        bool habilitaCte, habilitaCteos;
    };
    // Zero and NULL both count as no numbering; MDF-e follows the CT-e number. {0, 5} turns CT-e
    // and MDF-e off and CT-e OS on, and {12, 0} does the opposite.
    const Caso casos[] = {
        {0, 5, false, true},
        {12, 0, true, false},
        {QVariant(), QVariant(), false, false},
        {1, 1, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cte.toString().toStdString() + "/" + c.cteos.toString().toStdString());
        defineNumeros(c.cte, c.cteos);
        // Needed because defineNumeros only changes the database.
        menu->AtualizaModulos();
        EXPECT_EQ(acao("acaoCTe")->isEnabled(), c.habilitaCte);
        EXPECT_EQ(acao("acaoMDFe")->isEnabled(), c.habilitaCte);
        EXPECT_EQ(acao("acaoCTeOS")->isEnabled(), c.habilitaCteos);
        // A module left off says why.
        EXPECT_EQ(acao("acaoCTe")->toolTip().contains(QStringLiteral("número inicial do CT-e")), !c.habilitaCte);
        EXPECT_EQ(acao("acaoCTeOS")->toolTip().contains(QStringLiteral("número inicial do CT-e OS")), !c.habilitaCteos);
        EXPECT_EQ(tileHabilitado(Atalho::EmissaoCT), c.habilitaCte);
        EXPECT_EQ(tileHabilitado(Atalho::EmissaoMDF), c.habilitaCte);
        EXPECT_EQ(tileHabilitado(Atalho::EmissaoCTOS), c.habilitaCteos);
        // The report menu reads the numbers again when it opens.
        Q_EMIT menu->findChild<QMenu*>(QStringLiteral("menuRelatorios"))->aboutToShow();
        EXPECT_EQ(acao("itemStatusCte")->isVisible(), c.habilitaCte);
        EXPECT_EQ(acao("itemStatusMdfe")->isVisible(), c.habilitaCte);
        EXPECT_EQ(acao("itemStatusCteOs")->isVisible(), c.habilitaCteos);
    }
}

// Without an updater in the program's folder the command says so.
TEST_F(JanelaMenu, AtualizacaoSemAtualizadorAvisa)
{
    // trigger() runs synchronously, so the message is already recorded on the next line.
    acao("itemAtualizacao")->trigger();
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].mensagem.startsWith(QStringLiteral("Não há atualizador para executar")));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("INFO"));
}

TEST_F(JanelaMenu, AtalhosDeEmissaoSemModuloRespondemModuloNaoHabilitado)
{
    // CT-e 0 and CT-e OS 5: the CT and MDF tiles are off, and the CT OS tile is on.
    defineNumeros(0, 5);
    menu->AtualizaModulos();
    atalhos()->tile(Atalho::EmissaoCT)->click();
    atalhos()->tile(Atalho::EmissaoMDF)->click();
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Módulo não habilitado"), QStringLiteral("Módulo não habilitado")}));

    // The CT OS tile goes on to its toolbar command.
    operador.mensagens.clear();
    // Unlike the CT and MDF tiles, this tile runs its toolbar command, which answers that the
    // window is not yet available.
    atalhos()->tile(Atalho::EmissaoCTOS)->click();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("A janela \"Emissão de CT-e OS\" ainda não está disponível nesta versão.")});

    // With numbering the CT tile opens the CT-e window.
    defineNumeros(7, 5);
    menu->AtualizaModulos();
    atalhos()->tile(Atalho::EmissaoCT)->click();
    ASSERT_NE(menu->FormAberto<ui::TfrmEmissao>(), nullptr);

    // Numbering turned off meanwhile (another workstation): the tile reads it again.
    menu->FormAberto<ui::TfrmEmissao>()->close();
    defineNumeros(0, 5);
    operador.mensagens.clear();
    // No AtualizaModulos call comes before this click, so the refusal shows that the tile reads
    // the number again itself.
    atalhos()->tile(Atalho::EmissaoCT)->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Módulo não habilitado")});
}

TEST_F(JanelaMenu, JanelaAbertaEhTrazidaParaFrente)
{
    acao("acaoClientes")->trigger();
    auto* clientes = menu->FormAberto<ui::TfrmCadCliente>();
    ASSERT_NE(clientes, nullptr);
    acao("acaoFuncionarios")->trigger();
    ASSERT_NE(menu->FormAberto<ui::TfrmCadFuncionario>(), nullptr);
    EXPECT_EQ(menu->area()->activeSubWindow()->widget(), menu->FormAberto<ui::TfrmCadFuncionario>());

    // The tile of an already open register activates that same window instead of opening a second
    // one; the count stays 3 (shortcuts, clients, employees).
    atalhos()->tile(Atalho::Clientes)->click();
    EXPECT_EQ(menu->FormAberto<ui::TfrmCadCliente>(), clientes);
    EXPECT_EQ(menu->area()->activeSubWindow()->widget(), clientes);
    EXPECT_EQ(janelas(), 3);

    // A window that closes itself leaves no empty tab behind.
    clientes->close();
    // The sub-window goes away asynchronously after the form closes, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return janelas() == 2; }, 5000));
    EXPECT_EQ(menu->FormAberto<ui::TfrmCadCliente>(), nullptr);
}

TEST_F(JanelaMenu, TrocaDeEmpresaFechaJanelasSoQuandoMuda)
{
    // Company 2 has CT-e 0 and CT-e OS 3, so after the switch CT-e is off and CT-e OS is on.
    home.executa(
        QStringLiteral("INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP, TIPO_EMP, TIPO_CARGA_BALANCA, "
                       "MOSTRAR_SITCLI_PREVENDA, CADASTRAR_CLIENTE_SEM_CPF) VALUES (2, 'OUTRA', 0, 0, 'S', 'S')"));
    home.executa(QStringLiteral("INSERT INTO PARAMETROS_CTE (COD_EMP, NUMERO_INICIAL, CTEOS_NUMERO) VALUES (2, 0, 3)"));
    int escolhida = 1;
    int selecoes = 0;
    // Replaces the selection dialog: each run just counts itself and writes the chosen company
    // into Contexto.
    menu->selecaoEmpresa = [&] {
        ++selecoes;
        contexto().vCodEmpresa = escolhida;
        contexto().vRazaoEmpresa = escolhida == 1 ? QStringLiteral("EMPRESA TESTE") : QStringLiteral("OUTRA");
    };
    acao("acaoClientes")->trigger();
    acao("acaoFuncionarios")->trigger();
    ASSERT_EQ(janelas(), 3);

    // Choosing the company already in use keeps all three windows.
    acao("acaoEmpresa")->trigger();
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(janelas(), 3);

    escolhida = 2;
    acao("acaoEmpresa")->trigger();
    // A different company closes every sub-window, the shortcuts window included, so the count
    // reaches 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return janelas() == 0; }, 5000));
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("painelEmpresa"))->text(), QStringLiteral("2 - OUTRA"));
    EXPECT_FALSE(acao("acaoCTe")->isEnabled());
    EXPECT_TRUE(acao("acaoCTeOS")->isEnabled());
}

TEST_F(JanelaMenu, RespostasDoEncerramento)
{
    struct Caso {
        const char* botao;
        bool pelaBarra;  // "Sair", else closing the window
        bool fecha;
        QStringList mensagens;
    };
    // Cancel keeps the window and the connection. Fechar closes both, whether from "Sair" or from
    // closing the window. Backup also closes, after two messages.
    const Caso casos[] = {
        {"btnCancelar", false, false, {}},
        {"btnCancelar", true, false, {}},
        {"btnFechar", false, true, {}},
        {"btnFechar", true, true, {}},
        {"btnBackup", false, true, {QStringLiteral("Backup Concluído"), QStringLiteral("Backup Finalizado!")}},
    };
    // The backup's folder exists: the closing backup asks nothing.
    ASSERT_TRUE(QDir(home.pasta()).mkpath(QStringLiteral("Backup")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + (c.pelaBarra ? " Sair" : " fechar"));
        // A closing case leaves the window deleted and the connection shut, so the next case
        // reconnects with Cria() and builds a new window.
        if (!menu) {
            ASSERT_TRUE(dm->Cria());
            menu = new ui::TfrmMenu(*dm, trabalhadores);
            ui::registraModulos(*menu);
            menu->show();
        }
        operador.mensagens.clear();
        respondeEncerrar(c.botao);
        if (c.pelaBarra)
            acao("acaoSair")->trigger();
        else
            menu->close();
        // Lets the close and any deferred deletion happen before the checks.
        QTest::qWait(50);
        EXPECT_EQ(menu.isNull() || !menu->isVisible(), c.fecha);
        EXPECT_EQ(dm->Conec().conectada(), !c.fecha);
        EXPECT_EQ(mensagens(), c.mensagens);
    }
}

}  // namespace
