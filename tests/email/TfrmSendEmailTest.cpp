/*
 * Tests the send-mail window and the automatic mailing of an authorized CT-e for company 1, with
 * each case pointing the company's SMTP settings at a fresh local test server. SetUp writes an XML
 * and a PDF into home. configuraEmpresa stores sender, host, type and the test login in
 * PARAMETROS. nomesDosAnexos reduces a received message to its attachment names, in order. The
 * tests check which path the mail takes, the mail component or the external program, and what each
 * path delivers: subject, HTML body, envelope, sender and attachments.
 */
#include "JanelaEmail.h"

#include "comum/Caminhos.h"
#include "email/RegrasEmail.h"
#include "email/ui/EnvioEmailJanelas.h"
#include "email/ui/TfrmSendEmail.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

const QString kMensagemEmpresa = QStringLiteral("<p>Segue o CT-e da <b>Transportes Teste</b>.</p>");

class TfrmSendEmailTest : public JanelaEmail<ui::TfrmSendEmail> {
protected:
    void SetUp() override
    {
        JanelaEmail::SetUp();
        // Both files share the same key-based name and differ only in suffix. Tests attach them by
        // full path.
        xml = anexo(QStringLiteral("35191211222333000181570010000000011000000012-cte.xml"), "<cteProc/>");
        pdf = anexo(QStringLiteral("35191211222333000181570010000000011000000012-cte.PDF"), "%PDF-1.4");
    }

    // The company's mail settings, pointing at a test server.
    void configuraEmpresa(const ServidorSmtpTeste& servidor, const QString& remetente, const QString& host, int tipo)
    {
        // The placeholders are bound from the map. User and password are always the test login,
        // whatever the sender, so the server accepts every configured account.
        home.executa(QStringLiteral("UPDATE PARAMETROS SET SMTP_TIPO = :tipo, SMTP_HOST = :host, SMTP_PORTA = :porta, "
                                    "SMTP_EMAIL = :email, SMTP_NOME = 'Transportes Teste', SMTP_USUARIO = :usuario, "
                                    "SMTP_SENHA = :senha, SMTP_AUT = 1, SMTP_ASSUNTO = 'CT-e da Transportes Teste', "
                                    "SMTP_MEN = :men WHERE COD_EMP = 1"),
                     {{QStringLiteral("tipo"), tipo},
                      {QStringLiteral("host"), host},
                      {QStringLiteral("porta"), servidor.porta()},
                      {QStringLiteral("email"), remetente},
                      {QStringLiteral("usuario"), kUsuarioSmtp},
                      {QStringLiteral("senha"), kSenhaSmtp},
                      {QStringLiteral("men"), kMensagemEmpresa}});
    }

    QString anexo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = home.arquivo(nome);
        gravaArquivo(caminho, conteudo);
        return caminho;
    }

    QStringList nomesDosAnexos(const MensagemRecebida& m)
    {
        QStringList nomes;
        for (const AnexoRecebido& a : m.anexos)
            nomes << a.nome;
        return nomes;
    }

    QString xml, pdf;
};

TEST_F(TfrmSendEmailTest, EnviaPeloComponenteComAssuntoCorpoEAnexosDaEmpresa)
{
    struct Caso {
        bool enviarPdfs;
        const char* remetente;  // a Gmail sender on another server still goes through the component
    };
    // The second case has a Gmail sender but host localhost, which the rules keep off the external
    // program. So both cases expect the component's success message.
    for (const Caso& caso : {Caso{true, "emissor@transportes.com.br"}, Caso{false, "emissor@gmail.com"}}) {
        SCOPED_TRACE(caso.enviarPdfs);
        ServidorSmtpTeste servidor(servidorComLogin());
        configuraEmpresa(servidor, QString::fromLatin1(caso.remetente), QStringLiteral("localhost"), 2);
        abre(QStringLiteral("tomador@cliente.com.br"), QStringList{xml, pdf});
        EXPECT_EQ(filho<QLineEdit>("edtPara")->text(), QStringLiteral("tomador@cliente.com.br"));
        EXPECT_EQ(filho<QLineEdit>("edtAssunto")->text(), QStringLiteral("CT-e da Transportes Teste"));
        EXPECT_EQ(filho<QPlainTextEdit>("edtMen")->toPlainText(), kMensagemEmpresa);
        // Both files passed to abre() are listed, and the PDF option starts as yes.
        EXPECT_EQ(filho<QListWidget>("cxFiles")->count(), 2);
        EXPECT_TRUE(filho<QRadioButton>("rbPdfSim")->isChecked());
        if (!caso.enviarPdfs)
            QTest::mouseClick(filho<QRadioButton>("rbPdfNao"), Qt::LeftButton);

        clica("btnEnviar");

        ASSERT_TRUE(aguardaAte([this] { return !operador.mensagens.isEmpty(); }));
        EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Mensagem enviada com sucesso!"))
            << operador.mensagens[0].detalhe.toStdString();
        const QList<MensagemRecebida> recebidas = servidor.mensagens();
        ASSERT_EQ(recebidas.size(), 1);
        const MensagemRecebida& m = recebidas[0];
        EXPECT_EQ(m.assunto, QStringLiteral("CT-e da Transportes Teste"));
        // Line endings are made \n on both sides, so the body is compared with PaginaHtmlEmail of
        // the company message whatever endings the transport used.
        EXPECT_EQ(QString(m.html).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  PaginaHtmlEmail(kMensagemEmpresa).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(m.destinatariosEnvelope, QStringList{QStringLiteral("tomador@cliente.com.br")});
        EXPECT_EQ(m.de.value(0),
                  (EnderecoRecebido{QStringLiteral("Transportes Teste"), QString::fromLatin1(caso.remetente)}));
        // Choosing no PDFs keeps only the XML. With PDFs the order is XML, then PDF.
        const QStringList esperados = caso.enviarPdfs
                                          ? QStringList{QFileInfo(xml).fileName(), QFileInfo(pdf).fileName()}
                                          : QStringList{QFileInfo(xml).fileName()};
        EXPECT_EQ(nomesDosAnexos(m), esperados);
        // Deleting the window lets abre() create a new one for the next case.
        delete janela.data();
        operador.mensagens.clear();
    }
}

// Sender and server of Gmail: the external sender takes every file, whatever the PDF choice.
TEST_F(TfrmSendEmailTest, RemetenteEServidorGmailVaoPeloProgramaExterno)
{
    OpcoesServidorSmtp opcoes = servidorComLogin();
    // The server runs without security for this path. A Gmail-named host plus the test login as
    // sender sends the mail through the external program, as its success message shows.
    opcoes.seguranca = QStringLiteral("nenhuma");
    ServidorSmtpTeste servidor(opcoes);
    configuraEmpresa(servidor, kUsuarioSmtp, QStringLiteral("smtp.gmail.localhost"), 0);
    abre(QStringLiteral("tomador@cliente.com.br"), QStringList{xml, pdf});
    QTest::mouseClick(filho<QRadioButton>("rbPdfNao"), Qt::LeftButton);

    clica("btnEnviar");

    confereUnicaMensagem(operador, QStringLiteral("Email enviado com Sucesso !"), QStringLiteral("Envio de Email"));
    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    // The external program uses its own subject rather than the company's, and attaches both files
    // even though rbPdfNao was chosen.
    EXPECT_EQ(recebidas[0].assunto, QStringLiteral("CTe - Nota de Transporte"));
    EXPECT_EQ(recebidas[0].usuario, kUsuarioSmtp);
    EXPECT_EQ(nomesDosAnexos(recebidas[0]), (QStringList{QFileInfo(xml).fileName(), QFileInfo(pdf).fileName()}));
}

TEST_F(TfrmSendEmailTest, GmailSemDestinatarioPedePreenchimento)
{
    ServidorSmtpTeste servidor(servidorComLogin());
    configuraEmpresa(servidor, kUsuarioSmtp, QStringLiteral("smtp.gmail.com"), 2);
    // An empty recipient stops the send with a message, and no connection is made.
    abre(QString(), QStringList{xml});

    clica("btnEnviar");

    confereUnicaMensagem(operador, QStringLiteral("Preenchimento do destinatário Obrigatório !"),
                         QStringLiteral("Email CTe"));
    EXPECT_EQ(servidor.conexoes(), 0);
}

// An authorized CT-e mailed without the window: the external sender takes the PDF beside the
// XML, the mail component the one of the company's PDF folder.
TEST_F(TfrmSendEmailTest, CteAutorizadoVaiAoTomador)
{
    struct Caso {
        const char* host;
        int tipo;
        const char* seguranca;
        const char* mensagem;
        QByteArray pdf;
    };
    const QString chave = QStringLiteral("35191211222333000181570010000000011000000012");
    // One PDF is placed in the company's PDF folder and another with the same name beside the XML.
    // Their different contents show which copy each path attached.
    const QString pastaPdf = home.arquivo(QStringLiteral("PDF/CTe/202612/CTe"));
    ASSERT_TRUE(QDir().mkpath(pastaPdf));
    gravaArquivo(combinaCaminho(pastaPdf, chave + QStringLiteral("-cte.pdf")), "%PDF da empresa");
    gravaArquivo(home.arquivo(chave + QStringLiteral("-cte.pdf")), "%PDF ao lado do XML");
    for (const Caso& caso :
         {Caso{"localhost", 2, "starttls", "Mensagem enviada com sucesso!", "%PDF da empresa"},
          Caso{"smtp.gmail.localhost", 0, "nenhuma", "Email enviado com Sucesso !", "%PDF ao lado do XML"}}) {
        SCOPED_TRACE(caso.host);
        OpcoesServidorSmtp opcoes = servidorComLogin();
        opcoes.seguranca = QString::fromLatin1(caso.seguranca);
        ServidorSmtpTeste servidor(opcoes);
        configuraEmpresa(servidor, kUsuarioSmtp, QString::fromLatin1(caso.host), caso.tipo);
        // The e-mail events are wired to the UI before sending, so the result reaches operador as
        // a message.
        ui::ligaEventosEmail(*dm);
        auto externo = ui::criaEnvioExterno(*dm, nullptr);
        email::EnvioEmail envioEmail(*dm, *externo);

        // An empty recipient must return without connecting, which the next line checks before the
        // real send.
        envioEmail.EnviaCteAutorizado(QString(), chave, xml, pastaPdf);
        EXPECT_EQ(servidor.conexoes(), 0);
        envioEmail.EnviaCteAutorizado(QStringLiteral("tomador@cliente.com.br"), chave, xml, pastaPdf);

        ASSERT_TRUE(aguardaAte([this] { return !operador.mensagens.isEmpty(); }));
        EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromLatin1(caso.mensagem));
        const QList<MensagemRecebida> recebidas = servidor.mensagens();
        ASSERT_EQ(recebidas.size(), 1);
        // The attachments are the XML first, then a PDF named from the key. The PDF's content
        // shows which folder it was taken from.
        ASSERT_EQ(recebidas[0].anexos.size(), 2);
        EXPECT_EQ(recebidas[0].anexos[0].nome, QFileInfo(xml).fileName());
        EXPECT_EQ(recebidas[0].anexos[1].nome, chave + QStringLiteral("-cte.pdf"));
        EXPECT_EQ(recebidas[0].anexos[1].conteudo, caso.pdf);
        operador.mensagens.clear();
    }
}

}  // namespace
