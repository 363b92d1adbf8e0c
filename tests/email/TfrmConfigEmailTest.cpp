/*
 * Tests the e-mail settings dialog of company 1 against the real database and, for send tests, a
 * local SMTP server. parametros reads the SMTP columns of PARAMETROS back through home, so tests
 * compare what was stored rather than what is on screen. digitaConta types a whole account without
 * saving. The tests cover accepting provider defaults, discarding on close, creating a missing
 * row, rejecting a bad return address, and both send paths: the mail component using the values on
 * screen, and the external program.
 */
#include "JanelaEmail.h"

#include "email/ui/TfrmConfigEmail.h"
#include "shell/InicioAplicacao.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class TfrmConfigEmailTest : public JanelaEmail<ui::TfrmConfigEmail> {
protected:
    // Each column is read with its own query. A NULL column comes back as a null QVariant, which
    // is how the discard test sees an untouched SMTP_EMAIL.
    QVariantMap parametros() const
    {
        QVariantMap linha;
        for (const char* coluna : {"SMTP_TIPO", "SMTP_HOST", "SMTP_PORTA", "SMTP_EMAIL", "SMTP_NOME", "SMTP_USUARIO",
                                   "SMTP_SENHA", "SMTP_AUT", "SMTP_ASSUNTO", "SMTP_MEN"})
            linha[QLatin1String(coluna)] =
                home.valor(QStringLiteral("SELECT %1 FROM PARAMETROS WHERE COD_EMP = 1").arg(QLatin1String(coluna)));
        return linha;
    }

    // The settings of a test server typed in (and not saved), the defaults declined.
    void digitaConta(const ServidorSmtpTeste& servidor, const QString& email, const QString& senha = kSenhaSmtp)
    {
        digita("edtEmail", email);
        digita("edtServidor", QStringLiteral("localhost"));
        digita("edtPorta", QString::number(servidor.porta()));
        escolhe("cbTipoAutenticacao", 2);
        digita("edtSenha", senha);
        digita("edtNome", QStringLiteral("Transportes Teste"));
        digita("edtEmailRetorno", QStringLiteral("retorno@cliente.com.br"));
        // Clearing the messages drops the defaults question that typing the address raised, so
        // later checks see only the send result.
        operador.mensagens.clear();
    }

    QString texto(const char* caixa) { return filho<QLineEdit>(caixa)->text(); }

    // The status window the mail events opened while the message went out.
    static const QWidget* janelaStatus()
    {
        // The status window is searched for by object name among the top-level widgets, because
        // the mail events open it outside the dialog. nullptr means no such window exists.
        for (const QWidget* janela : QApplication::topLevelWidgets())
            if (janela->objectName() == QLatin1String("frmStatus"))
                return janela;
        return nullptr;
    }
};

TEST_F(TfrmConfigEmailTest, SalvaAConfiguracaoPadraoDoProvedor)
{
    abre();
    // One scripted yes answers the defaults question that typing the address raises.
    operador.respostas = {true};
    digita("edtEmail", QStringLiteral("transportes@yahoo.com.br"));

    confereUnicaMensagem(operador, QStringLiteral("Carregar configuração padrão?"),
                         QStringLiteral("Configuração de Email"), QStringLiteral("PERGUNTA"));
    EXPECT_EQ(texto("edtServidor"), QStringLiteral("smtp.mail.yahoo.com"));
    EXPECT_EQ(texto("edtPorta"), QStringLiteral("465"));
    // The provider rules give this address type 1 and port 465. Type 1 shows as "SSL" here and is
    // saved as SMTP_TIPO 1 below.
    EXPECT_EQ(filho<QComboBox>("cbTipoAutenticacao")->currentText(), QStringLiteral("SSL"));
    EXPECT_EQ(filho<QComboBox>("cbRequerAutenticacao")->currentText(), QStringLiteral("Sim"));
    EXPECT_EQ(texto("edtUsuario"), QStringLiteral("transportes@yahoo.com.br"));
    digita("edtNome", QStringLiteral("Transportes Teste"));
    digita("edtSenha", QStringLiteral("segredo"));
    digita("edtAssunto", QStringLiteral("CT-e da Transportes Teste"));
    filho<QPlainTextEdit>("memoMensagem")->setPlainText(QStringLiteral("<p>Segue o CT-e.</p>"));
    // The password box must mask what is typed.
    EXPECT_EQ(filho<QLineEdit>("edtSenha")->echoMode(), QLineEdit::Password);

    clica("btnSalvar");

    // Saving closes the dialog. The window may already be deleted, so a null pointer also passes.
    EXPECT_FALSE(janela && janela->isVisible());
    // The user name came from the address when the defaults were accepted. The HTML body is stored
    // exactly as typed.
    EXPECT_EQ(parametros(), (QVariantMap{{QStringLiteral("SMTP_TIPO"), 1},
                                         {QStringLiteral("SMTP_HOST"), QStringLiteral("smtp.mail.yahoo.com")},
                                         {QStringLiteral("SMTP_PORTA"), 465},
                                         {QStringLiteral("SMTP_EMAIL"), QStringLiteral("transportes@yahoo.com.br")},
                                         {QStringLiteral("SMTP_NOME"), QStringLiteral("Transportes Teste")},
                                         {QStringLiteral("SMTP_USUARIO"), QStringLiteral("transportes@yahoo.com.br")},
                                         {QStringLiteral("SMTP_SENHA"), QStringLiteral("segredo")},
                                         {QStringLiteral("SMTP_AUT"), 1},
                                         {QStringLiteral("SMTP_ASSUNTO"), QStringLiteral("CT-e da Transportes Teste")},
                                         {QStringLiteral("SMTP_MEN"), QStringLiteral("<p>Segue o CT-e.</p>")}}));
}

TEST_F(TfrmConfigEmailTest, FecharSemSalvarDescartaAsAlteracoes)
{
    home.executa(QStringLiteral("UPDATE PARAMETROS SET SMTP_HOST = 'smtp.antigo.com.br' WHERE COD_EMP = 1"));
    abre();
    EXPECT_EQ(texto("edtServidor"), QStringLiteral("smtp.antigo.com.br"));
    digita("edtEmail", QStringLiteral("transportes@hotmail.com"));  // defaults declined
    // Declining the defaults leaves the stored host on screen untouched.
    EXPECT_EQ(texto("edtServidor"), QStringLiteral("smtp.antigo.com.br"));
    digita("edtServidor", QStringLiteral("smtp.novo.com.br"));

    // reject() closes without saving, so the database must still hold the old host and no sender.
    janela->reject();

    EXPECT_EQ(parametros().value(QStringLiteral("SMTP_HOST")), QStringLiteral("smtp.antigo.com.br"));
    EXPECT_TRUE(parametros().value(QStringLiteral("SMTP_EMAIL")).isNull());
}

TEST_F(TfrmConfigEmailTest, EmpresaSemParametrosGanhaSuaLinhaAoSalvar)
{
    // With the company's row gone, saving must insert a new row and raise no message.
    home.executa(QStringLiteral("DELETE FROM PARAMETROS WHERE COD_EMP = 1"));
    abre();
    digita("edtServidor", QStringLiteral("smtp.transportes.com.br"));
    clica("btnSalvar");

    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SMTP_HOST FROM PARAMETROS WHERE COD_EMP = 1")),
              QStringLiteral("smtp.transportes.com.br"));
}

TEST_F(TfrmConfigEmailTest, EmailDeRetornoSemArrobaNaoEnvia)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    abre();
    digitaConta(servidor, QStringLiteral("emissor@transportes.com.br"));
    // A return address without @ must be refused before any connection is made.
    digita("edtEmailRetorno", QStringLiteral("retorno.cliente.com.br"));

    clica("btnTestar");

    confereUnicaMensagem(operador, QStringLiteral("Email de retorno inválido"), tituloAplicacao());
    // Focus goes back to the field with the bad address.
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>("edtEmailRetorno"));
    // The pause gives a stray connection time to reach the server before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(servidor.conexoes(), 0);
}

// The test goes out with what is on screen, before it is saved; its outcome comes back
// through the mail component's events.
TEST_F(TfrmConfigEmailTest, TestePeloComponenteUsaOsDadosDaTela)
{
    struct Caso {
        const char* senha;
        const char* mensagem;
        const char* titulo;
    };
    // The first password contains an @ and spaces and must reach the login unchanged. The second
    // is rejected by the server.
    for (const Caso& caso : {Caso{"s3nh@ com espaco", "Mensagem enviada com sucesso!", "Envio de Email"},
                             Caso{"errada", "Erro ao enviar e-mail", "Erro no envio de e-mail"}}) {
        SCOPED_TRACE(caso.mensagem);
        ServidorSmtpTeste servidor(servidorComLogin());
        abre();
        // The sender is the test user's local part on another domain, so the component path is
        // used. edtUsuario carries the real login.
        digitaConta(servidor, kUsuarioSmtp.section(u'@', 0, 0) + QStringLiteral("@transportes.com.br"),
                    QString::fromUtf8(caso.senha));
        digita("edtUsuario", kUsuarioSmtp);

        clica("btnTestar");

        ASSERT_TRUE(aguardaAte([this] { return !operador.mensagens.isEmpty(); }));
        EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(operador.mensagens[0].titulo, QString::fromUtf8(caso.titulo));
        const QWidget* status = janelaStatus();
        ASSERT_NE(status, nullptr);
        // The status window still exists but is hidden once the result has arrived.
        EXPECT_FALSE(status->isVisible());
        const QList<MensagemRecebida> recebidas = servidor.mensagens();
        if (operador.mensagens[0].tipo == QLatin1String("ERRO")) {
            EXPECT_TRUE(recebidas.isEmpty());
            // On failure nothing is delivered, and the detail shown to the operator mentions the
            // password.
            EXPECT_TRUE(operador.mensagens[0].detalhe.contains(QStringLiteral("senha")))
                << operador.mensagens[0].detalhe.toStdString();
        } else {
            ASSERT_EQ(recebidas.size(), 1);
            EXPECT_EQ(recebidas[0].assunto, QStringLiteral("Teste de Conexao"));
            EXPECT_EQ(recebidas[0].texto.trimmed(),
                      QStringLiteral("Mensagem de teste de conexao recebida com sucesso!"));
            // The test message goes to the return address with no display name, from the typed
            // name, over TLS.
            EXPECT_EQ(recebidas[0].para, (QList<EnderecoRecebido>{{{}, QStringLiteral("retorno@cliente.com.br")}}));
            EXPECT_EQ(recebidas[0].de.value(0).nome, QStringLiteral("Transportes Teste"));
            EXPECT_TRUE(recebidas[0].tls);
        }
        // SMTP_HOST stays null, because testing never saves the screen.
        EXPECT_TRUE(home.valor(QStringLiteral("SELECT SMTP_HOST FROM PARAMETROS WHERE COD_EMP = 1")).isNull());
        // Deleting the dialog lets abre() build a fresh one for the next case's server.
        delete janela.data();
        operador.mensagens.clear();
    }
}

TEST_F(TfrmConfigEmailTest, TesteComRemetenteGmailVaiPeloProgramaExterno)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    abre();
    // With the test login as the sender, the external program path is taken. Its success message,
    // subject and login differ from the component's.
    digitaConta(servidor, kUsuarioSmtp);

    clica("btnTestar");

    confereUnicaMensagem(operador, QStringLiteral("Email de teste enviado com Sucesso !"),
                         QStringLiteral("Teste de Email"));
    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].assunto, QStringLiteral("Email de teste Sistema de transportes."));
    EXPECT_EQ(recebidas[0].usuario, kUsuarioSmtp);
    // The envelope recipient is the return address typed by digitaConta.
    EXPECT_EQ(recebidas[0].destinatariosEnvelope, QStringList{QStringLiteral("retorno@cliente.com.br")});
}

}  // namespace
