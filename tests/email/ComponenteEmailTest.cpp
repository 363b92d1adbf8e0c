/*
 * Checks that email::ConfigurarEmail loads company 1's SMTP settings from PARAMETROS into the
 * component returned by email::EnviaEmail and clears any earlier recipients. It also checks how
 * SMTP_TIPO maps to the SSL and TLS flags.
 */
#include "email/ComponenteEmail.h"
#include "engine/email/TFiscMail.h"
#include "shell/ShellComBanco.h"

using namespace tarvo;

namespace {

class ComponenteEmailTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        // The settings below are read for the company set in the context.
        contexto().vCodEmpresa = 1;
    }
};

TEST_F(ComponenteEmailTest, ConfiguracaoDaEmpresaNoComponente)
{
    home.executa(
        QStringLiteral("UPDATE PARAMETROS SET SMTP_TIPO = 3, SMTP_HOST = 'smtp.exemplo.com.br', SMTP_PORTA = 465, "
                       "SMTP_EMAIL = 'cte@exemplo.com.br', SMTP_NOME = 'Transportes', SMTP_USUARIO = 'usuario', "
                       "SMTP_SENHA = 'segredo', SMTP_AUT = 0, SMTP_ASSUNTO = 'CT-e', SMTP_MEN = '<p>Segue o CT-e</p>' "
                       "WHERE COD_EMP = 1"));
    // mail stays a reference to the component, and later ConfigurarEmail calls update it in place,
    // as the loop below shows.
    TFiscMail& mail = email::EnviaEmail(*dm);
    mail.AdicionarDestinatario(QStringLiteral("antigo@exemplo.com.br"));
    email::ConfigurarEmail(*dm);
    // Configuring drops the recipient added before it.
    EXPECT_TRUE(mail.Mensagem.Destinatarios.isEmpty());
    EXPECT_EQ(mail.Servidor.Host, QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(mail.Servidor.Porta, QStringLiteral("465"));
    EXPECT_EQ(mail.Servidor.Usuario, QStringLiteral("usuario"));
    EXPECT_EQ(mail.Servidor.Senha, QStringLiteral("segredo"));
    // SMTP_TIPO 3 sets both SSL and TLS.
    EXPECT_TRUE(mail.Servidor.SSL);
    EXPECT_TRUE(mail.Servidor.TLS);
    // TimeOut comes out as 10000 with these settings.
    EXPECT_EQ(mail.Servidor.TimeOut, 10000);
    EXPECT_EQ(mail.Mensagem.Remetente, QStringLiteral("cte@exemplo.com.br"));
    EXPECT_EQ(mail.Mensagem.NomeRemetente, QStringLiteral("Transportes"));
    EXPECT_EQ(mail.Mensagem.Assunto, QStringLiteral("CT-e"));
    // SMTP_MEN is wrapped in a full HTML page with CRLF line ends.
    EXPECT_EQ(
        mail.Mensagem.CorpoHtml,
        QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n"
                       "<title>E-Mail</title>\r\n</head>\r\n<body>\r\n<p>Segue o CT-e</p>\r\n</body>\r\n</html>"));

    struct Caso {
        int tipo;
        bool ssl, tls;
    };
    // Tipo 0 sets neither flag, 1 sets only SSL and 2 sets only TLS.
    for (const Caso& caso : {Caso{0, false, false}, Caso{1, true, false}, Caso{2, false, true}}) {
        home.executa(QStringLiteral("UPDATE PARAMETROS SET SMTP_TIPO = :t WHERE COD_EMP = 1"),
                     {{QStringLiteral("t"), caso.tipo}});
        email::ConfigurarEmail(*dm);
        EXPECT_EQ(mail.Servidor.SSL, caso.ssl) << caso.tipo;
        EXPECT_EQ(mail.Servidor.TLS, caso.tls) << caso.tipo;
    }
}

}  // namespace
