/*
 * Tests the login dialog against a database-backed shell fixture. Before each test, the fixture
 * stores a padded last-user name in the local ini file. It then builds the dialog and swaps its
 * company-selection step for a callback that counts its calls, and it shows the dialog and waits
 * until the window is active. The tests cover three paths: a successful login, wrong credentials
 * that leave the window open, and the exits that set fechaTudo.
 */
#include "comum/ArquivoIni.h"
#include "shell/ShellComBanco.h"
#include "shell/ui/TfrmLogin.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace tarvo;

namespace {

// Each test gets a fresh dialog. The fixture's selecoes and empresaEscolhida let a test see
// whether company selection was reached and choose its outcome.
class TfrmLoginTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        // Reset to 0 so the wrong-credential test can show that no user was recorded, and the
        // success test can see it become 1.
        contexto().vCodUsuario = 0;
        // The name is written with surrounding spaces so the first test can check that the dialog
        // trims it. The ini must be written before the dialog is built and shown.
        ArquivoIni(home.arquivo(QStringLiteral("cnfquiral.ini")))
            .grava(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("Usuario"), QStringLiteral(" ADMIN "));
        login = std::make_unique<ui::TfrmLogin>(*dm);
        // Replaces the real selection step: it counts each call in selecoes and answers with
        // empresaEscolhida.
        login->selecionaEmpresa = [this] {
            ++selecoes;
            return empresaEscolhida;
        };
        login->show();
        // The focus checks in the tests only hold on an active window, so SetUp stops the test if
        // activation does not come.
        ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    }
    template <typename T>
    T* filho(const char* nome) const
    {
        // A missing child is reported by name through EXPECT rather than ASSERT, so the helper can
        // still return the result.
        T* widget = login->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(widget, nullptr) << nome;
        return widget;
    }
    QLineEdit* usuario() const { return filho<QLineEdit>("edtUsuario"); }
    QLineEdit* senha() const { return filho<QLineEdit>("edtSenha"); }

    std::unique_ptr<ui::TfrmLogin> login;
    int selecoes = 0;
    bool empresaEscolhida = true;
};

// Enter in the user field moves to the password, and Enter there logs in. The dialog hides as
// Accepted, calls the selection step exactly once, and records user 1 with its group name.
TEST_F(TfrmLoginTest, AdministradorEntraEAbreASelecaoDeEmpresa)
{
    EXPECT_EQ(login->size(), QSize(800, 600));
    EXPECT_TRUE(login->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(usuario()->text(), QStringLiteral("ADMIN")) << "o último usuário, aparado";
    EXPECT_TRUE(usuario()->hasFocus());
    EXPECT_EQ(senha()->echoMode(), QLineEdit::Password);

    QTest::keyClick(usuario(), Qt::Key_Return);
    EXPECT_TRUE(senha()->hasFocus()) << "Enter no usuário vai para a senha";
    QTest::keyClicks(senha(), QStringLiteral("s3nh4"));
    QTest::keyClick(senha(), Qt::Key_Return);

    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(selecoes, 1);
    EXPECT_FALSE(login->fechaTudo());
    EXPECT_EQ(contexto().vCodUsuario, 1);
    EXPECT_EQ(contexto().vNomeGrupo, QStringLiteral("SUPER GRUPO"));

    // The loading notice returned here must outlive the dialog. QPointer turns null once the
    // widget is deleted, which lets the test watch its lifetime.
    QPointer<QWidget> aviso = login->avisoCarregamento();
    ASSERT_FALSE(aviso.isNull());
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->objectName(), QStringLiteral("frmAguarde"));
    login.reset();
    ASSERT_FALSE(aviso.isNull()) << "fica até a janela principal";
    aviso->close();
    // The notice only becomes null after posted deferred deletions are delivered, which shows that
    // closing it schedules its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aviso.isNull());
}

// An unknown user gives one message, sends focus back to the user field and clears the password. A
// wrong password for a known user gives a second message and leaves focus on the password.
TEST_F(TfrmLoginTest, UsuarioESenhaErradosMantemAJanela)
{
    usuario()->setText(QStringLiteral("NINGUEM"));
    senha()->setFocus();
    QTest::keyClicks(senha(), QStringLiteral("s3nh4"));
    QTest::mouseClick(filho<QToolButton>("btnEntrar"), Qt::LeftButton);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Usuário não Cadastrado"));
    EXPECT_TRUE(usuario()->hasFocus());
    EXPECT_TRUE(senha()->text().isEmpty()) << "entrar no usuário limpa a senha";

    usuario()->setText(QStringLiteral("ADMIN"));
    senha()->setFocus();
    QTest::keyClicks(senha(), QStringLiteral("errada"));
    QTest::keyClick(senha(), Qt::Key_Return);
    ASSERT_EQ(operador.mensagens.size(), 2);
    EXPECT_EQ(operador.mensagens[1].mensagem, QStringLiteral("Senha Inválida"));
    EXPECT_TRUE(senha()->hasFocus());

    // Close is refused while no login succeeded, so the dialog stays visible, selection is never
    // reached and no user is recorded.
    EXPECT_FALSE(login->close()) << "o fechamento pela moldura é recusado";
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(selecoes, 0);
    EXPECT_EQ(contexto().vCodUsuario, 0);
}

// Three ways out each set fechaTudo: Escape, the Cancel button and a refused company selection.
// Escape also leaves the connection closed, so the test reconnects before building each further
// dialog.
TEST_F(TfrmLoginTest, DesistenciasLigamOFechaTudo)
{
    QTest::keyClick(usuario(), Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(login->fechaTudo());
    EXPECT_FALSE(dm->Conec().conectada());

    dm->Conec().conecta();
    ui::TfrmLogin segundo(*dm);
    segundo.show();
    QTest::mouseClick(segundo.findChild<QToolButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
    EXPECT_FALSE(segundo.isVisible());
    EXPECT_TRUE(segundo.fechaTudo());

    dm->Conec().conecta();
    ui::TfrmLogin terceiro(*dm);
    terceiro.selecionaEmpresa = [] { return false; };
    terceiro.show();
    terceiro.findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(QStringLiteral("s3nh4"));
    QTest::mouseClick(terceiro.findChild<QToolButton*>(QStringLiteral("btnEntrar")), Qt::LeftButton);
    EXPECT_FALSE(terceiro.isVisible());
    EXPECT_TRUE(terceiro.fechaTudo()) << "seleção de empresa deixada com Sair";
    // An abandoned company selection shows no loading notice.
    EXPECT_EQ(terceiro.avisoCarregamento(), nullptr);
}

}  // namespace
