/*
 * Drives email::EnvioEmailExterno end to end against a local SMTP test server. Each test builds a
 * home folder with local settings, installs the sender program with garanteRemetente and calls
 * EnviaEmailExterno. It then checks the one message shown to the scripted operator, what the
 * server received and that no hand-over file is left. The fixture records download offers through
 * a callback and can put in a sender that never answers, to reach the time limit.
 */
#include "ApoioEnvioExterno.h"

#include <QDir>

#include <memory>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class EnvioEmailExternoTest : public ::testing::Test {
protected:
    // 15 seconds gives the real sender time to finish.
    void SetUp() override { preparaEnvio(15); }

    // The wait comes from the home's local settings, as in the program.
    void preparaEnvio(int segundosDeEspera)
    {
        // The wait is read from ESPERA_ENVIO_EXTERNO in the EMAIL section of cnfquiral.ini in the
        // home, so a test changes it by calling preparaEnvio again, which also builds a new sender
        // object.
        gravaArquivo(home.filePath(QStringLiteral("cnfquiral.ini")),
                     "[EMAIL]\r\nESPERA_ENVIO_EXTERNO=" + QByteArray::number(segundosDeEspera) + "\r\n");
        envio = std::make_unique<email::EnvioEmailExterno>(
            home.path(), operador,
            [this](const QString& endereco, const QString& mensagem) { downloads << endereco << mensagem; });
        // Points at the build's copy of the sender, which garanteRemetente installs from.
        envio->definePastaProgramas(QStringLiteral(TARVO_PASTA_REMETENTE));
    }

    QString anexo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = home.filePath(nome);
        gravaArquivo(caminho, conteudo);
        return caminho;
    }

    // A sender in the home that never answers.
    void instalaRemetenteMudo()
    {
        const email::ArquivosEnvioExterno& a = envio->arquivos();
        ASSERT_TRUE(QDir().mkpath(a.pastaRemetente));
        // This script exits at once and writes no reply file, so the send waits until the time
        // runs out.
        gravaArquivo(a.executavel, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(a.executavel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Lists the hand-over files still present: command line, account, message and both replies.
    // Every test expects none.
    QStringList sobras() const
    {
        const email::ArquivosEnvioExterno& a = envio->arquivos();
        QStringList existentes;
        for (const QString& f : {a.linhaComando, a.conta, a.mensagem, a.respostaOk, a.respostaErro})
            if (QFile::exists(f))
                existentes << f;
        return existentes;
    }

    QTemporaryDir home;
    InteracaoRoteirizada operador;
    QStringList downloads;
    std::unique_ptr<email::EnvioEmailExterno> envio;
};

TEST_F(EnvioEmailExternoTest, OProgramaDeEnvioEntregaAMensagemComOsAnexos)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    // The shipped copy gets installed, so no download is offered.
    ASSERT_TRUE(envio->garanteRemetente());
    EXPECT_TRUE(downloads.isEmpty());
    const QStringList anexos{anexo(QStringLiteral("3519-cte.xml"), "<cteProc/>"),
                             anexo(QStringLiteral("3519-cte.pdf"), "%PDF-1.4 dacte")};

    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("tomador@cliente.com.br"), anexos, false);

    confereUnicaMensagem(operador, QStringLiteral("Email enviado com Sucesso !"), QStringLiteral("Envio de Email"),
                         QStringLiteral("INFO"), QStringLiteral("Enviado com Sucesso !"));
    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const MensagemRecebida& m = recebidas[0];
    EXPECT_EQ(m.assunto, QStringLiteral("CTe - Nota de Transporte"));
    EXPECT_EQ(m.html.trimmed(), QStringLiteral("<HTML><BODY>Segue em anexo nota fiscal </BODY></HTML>"));
    // The sender name comes from the account and the address from the log-in user.
    EXPECT_EQ(m.de, (QList<EnderecoRecebido>{{QStringLiteral("Transportes Teste"), kUsuarioSmtp}}));
    EXPECT_EQ(m.destinatariosEnvelope, QStringList{QStringLiteral("tomador@cliente.com.br")});
    EXPECT_EQ(m.usuario, kUsuarioSmtp);
    EXPECT_TRUE(m.tls);
    // Attachments arrive in the order given, named by file name only.
    ASSERT_EQ(m.anexos.size(), 2);
    EXPECT_EQ(m.anexos[0].nome, QStringLiteral("3519-cte.xml"));
    EXPECT_EQ(m.anexos[0].conteudo, QByteArray("<cteProc/>"));
    EXPECT_EQ(m.anexos[1].nome, QStringLiteral("3519-cte.pdf"));
    EXPECT_EQ(m.anexos[1].conteudo, QByteArray("%PDF-1.4 dacte"));
    EXPECT_TRUE(m.defeitos.isEmpty()) << m.defeitos.join(u'|').toStdString();
    EXPECT_EQ(sobras(), QStringList());
}

TEST_F(EnvioEmailExternoTest, OTesteUsaAssuntoECorpoDeTeste)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    ASSERT_TRUE(envio->garanteRemetente());

    // The last argument true sends the test subject and body and uses the test title in the
    // operator message.
    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("retorno@cliente.com.br"), {}, true);

    confereUnicaMensagem(operador, QStringLiteral("Email de teste enviado com Sucesso !"),
                         QStringLiteral("Teste de Email"), QStringLiteral("INFO"),
                         QStringLiteral("Enviado com Sucesso !"));
    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].assunto, QStringLiteral("Email de teste Sistema de transportes."));
    EXPECT_EQ(recebidas[0].html.trimmed(), QStringLiteral("<HTML><BODY>Teste de email Ok</BODY></HTML>"));
    EXPECT_TRUE(recebidas[0].anexos.isEmpty());
}

TEST_F(EnvioEmailExternoTest, LoginRecusadoTerminaEmErro)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    ASSERT_TRUE(envio->garanteRemetente());

    // A wrong password makes the server refuse the log-in.
    envio->EnviaEmailExterno(contaDoServidor(servidor, QStringLiteral("errada")),
                             QStringLiteral("tomador@cliente.com.br"), {}, false);

    confereUnicaMensagem(operador, QStringLiteral("Envio de email houve um erro !"), QStringLiteral("Envio de Email"),
                         QStringLiteral("INFO"), QStringLiteral("Erro ao enviar Email !"));
    EXPECT_TRUE(servidor.mensagens().isEmpty());
    EXPECT_EQ(sobras(), QStringList());
}

// A sender that never answers: the wait of the local settings runs out.
TEST_F(EnvioEmailExternoTest, SemRespostaNoPrazoAvisaTempoExcedido)
{
    // Sets a 2 second wait and an empty program folder, so garanteRemetente finds no copy and
    // leaves the silent sender in place.
    preparaEnvio(2);
    QTemporaryDir semCopia;
    envio->definePastaProgramas(semCopia.path());
    instalaRemetenteMudo();
    ServidorSmtpTeste servidor(servidorComLogin());
    ASSERT_TRUE(envio->garanteRemetente());

    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("tomador@cliente.com.br"), {}, false);

    confereUnicaMensagem(operador, QStringLiteral("Tempo de espera excedido... "), QStringLiteral("Envio de Email"),
                         QStringLiteral("INFO"), QStringLiteral("Erro ao enviar email !"));
    EXPECT_EQ(sobras(), QStringList());
}

// The answer of an earlier hand-over says nothing about this one.
TEST_F(EnvioEmailExternoTest, RespostaDeEnvioAnteriorNaoValeParaEste)
{
    struct Caso {
        bool sobraOk;
        const char* senha;
        const char* esperada;
    };
    // Each case leaves the opposite reply from an earlier run: an old success with a failing
    // log-in, then an old error with a good one. The result follows only the current send.
    for (const Caso& caso : {Caso{true, "errada", "Envio de email houve um erro !"},
                             Caso{false, "s3nh@ com espaco", "Email enviado com Sucesso !"}}) {
        SCOPED_TRACE(caso.esperada);
        operador.mensagens.clear();
        ServidorSmtpTeste servidor(servidorComLogin());
        ASSERT_TRUE(envio->garanteRemetente());
        const email::ArquivosEnvioExterno& a = envio->arquivos();
        ASSERT_TRUE(QDir().mkpath(a.pastaFila));
        // The leftover reply sits in the queue folder before the send starts.
        gravaArquivo(caso.sobraOk ? a.respostaOk : a.respostaErro, "de um envio anterior");

        envio->EnviaEmailExterno(contaDoServidor(servidor, QString::fromUtf8(caso.senha)),
                                 QStringLiteral("tomador@cliente.com.br"), {}, false);

        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromUtf8(caso.esperada));
        EXPECT_EQ(sobras(), QStringList());
    }
}

TEST_F(EnvioEmailExternoTest, DestinatarioVazioNaoEntregaNada)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    ASSERT_TRUE(envio->garanteRemetente());

    // Spaces alone count as empty, and the send stops before writing any file or connecting.
    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("  "), {}, true);

    confereUnicaMensagem(operador, QStringLiteral("Obrigatório preenchimento do destinatário !"),
                         QStringLiteral("Teste de Email"), QStringLiteral("INFO"),
                         QStringLiteral("Erro ao enviar Email !"));
    EXPECT_EQ(sobras(), QStringList());
    EXPECT_EQ(servidor.conexoes(), 0);
}

// A recipient read from a register could otherwise add keys (attachments) to the message file.
TEST_F(EnvioEmailExternoTest, DestinatarioComQuebraDeLinhaERecusado)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    ASSERT_TRUE(envio->garanteRemetente());

    // Line breaks would let the recipient add an Arquivos section to the message INI, so the send
    // stops with an error before writing files.
    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("a@b.com\r\n[Arquivos]\r\nArquivo1=/etc/passwd"),
                             {}, false);

    confereUnicaMensagem(operador, QStringLiteral("Erro !"), QStringLiteral("Envio de Email"), QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens[0].detalhe.contains(QStringLiteral("quebra de linha")));
    EXPECT_EQ(sobras(), QStringList());
    EXPECT_EQ(servidor.conexoes(), 0);
}

// A sender of an older version, or fetched from elsewhere, gives way to the one shipped.
TEST_F(EnvioEmailExternoTest, OProgramaDeEnvioDaCasaESempreOEntregue)
{
    // The home holds a sender that never answers. garanteRemetente replaces it with the shipped
    // copy, so the send succeeds.
    instalaRemetenteMudo();
    ServidorSmtpTeste servidor(servidorComLogin());

    ASSERT_TRUE(envio->garanteRemetente());
    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("tomador@cliente.com.br"), {}, false);

    confereUnicaMensagem(operador, QStringLiteral("Email enviado com Sucesso !"), QStringLiteral("Envio de Email"));
    EXPECT_TRUE(downloads.isEmpty());
}

TEST_F(EnvioEmailExternoTest, SemOProgramaOfereceODownloadEAvisaAoEntregar)
{
    QTemporaryDir semCopia;
    envio->definePastaProgramas(semCopia.path());

    // With no shipped copy and no installed sender, garanteRemetente returns false and offers the
    // download once.
    EXPECT_FALSE(envio->garanteRemetente());
    ASSERT_EQ(downloads.size(), 2);
    EXPECT_TRUE(downloads[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(downloads[0].endsWith(QStringLiteral("/sendemail/SendEmail.zip")));
    EXPECT_EQ(downloads[1], QStringLiteral("Arquivo de envio de email não encontrado e sera baixado."));

    ServidorSmtpTeste servidor(servidorComLogin());
    // Sending without the program shows an error whose detail names the missing executable, and
    // leaves no files.
    envio->EnviaEmailExterno(contaDoServidor(servidor), QStringLiteral("retorno@cliente.com.br"), {}, true);
    confereUnicaMensagem(operador, QStringLiteral("Erro !"), QStringLiteral("Teste de Email"), QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens[0].detalhe.contains(QStringLiteral("Veltrano_Send_Email.exe")));
    EXPECT_EQ(sobras(), QStringList());
}

}  // namespace
