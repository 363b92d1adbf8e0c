/*
 * Sends a real TFiscMail to a local SMTP test server and checks what the operator sees through
 * EventosEnvioEmail: the status lines, how many status windows were created, and the one final
 * message. JanelaRegistrada writes each status text and each close into a list owned by the loop,
 * so the order of events can be compared in one step. Each case builds a fresh server, operator
 * and mail, so nothing carries over between the right-password run and the wrong-password run.
 */
#include "ApoioEnvioExterno.h"

#include "email/EventosEnvioEmail.h"

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// The status window as the operator would see it: each line shown, and when it went away.
struct JanelaRegistrada : email::JanelaStatus {
    explicit JanelaRegistrada(QStringList& historico) : historico(historico) {}
    void mostraStatus(const QString& texto) override { historico << texto; }
    void fecha() override { historico << QStringLiteral("<fechada>"); }
    QStringList& historico;
};

TEST(EventosEnvioEmailTest, StatusDoEnvioEResultadoParaOOperador)
{
    struct Caso {
        QString senha;
        QStringList historico;
        QString mensagem;
        QString titulo;
    };
    const QStringList comLogin{QStringLiteral("Enviando e-mail..."), QStringLiteral("SMTP - Login..."),
                               QStringLiteral("Enviando..."), QStringLiteral("<fechada>")};
    // With the wrong password the sequence stops after the login line, and the close marker
    // appears twice.
    const QStringList semEnvio{QStringLiteral("Enviando e-mail..."), QStringLiteral("SMTP - Login..."),
                               QStringLiteral("<fechada>"), QStringLiteral("<fechada>")};
    for (const Caso& caso :
         {Caso{kSenhaSmtp, comLogin, QStringLiteral("Mensagem enviada com sucesso!"), QStringLiteral("Envio de Email")},
          Caso{QStringLiteral("errada"), semEnvio, QStringLiteral("Erro ao enviar e-mail"),
               QStringLiteral("Erro no envio de e-mail")}}) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        ServidorSmtpTeste servidor(servidorComLogin());
        InteracaoRoteirizada operador;
        QStringList historico;
        int janelasCriadas = 0;
        TFiscMail mail;
        // The factory counts its calls, which lets the test prove that one send opens exactly one
        // status window.
        new email::EventosEnvioEmail(mail, operador, [&] {
            ++janelasCriadas;
            return std::make_unique<JanelaRegistrada>(historico);
        });
        const email::ContaEnvioExterno conta = contaDoServidor(servidor, caso.senha);
        mail.Servidor = conta.servidor;
        mail.Mensagem.Remetente = conta.remetente;
        mail.AdicionarDestinatario(QStringLiteral("tomador@cliente.com.br"));
        mail.Mensagem.CorpoTexto = QStringLiteral("CT-e em anexo");

        mail.Enviar();

        // The result arrives later, so the test waits for the operator's message before comparing
        // the history.
        ASSERT_TRUE(aguardaAte([&] { return !operador.mensagens.isEmpty(); }));
        EXPECT_EQ(historico, caso.historico);
        EXPECT_EQ(janelasCriadas, 1);
        confereUnicaMensagem(operador, caso.mensagem, caso.titulo,
                             caso.senha == kSenhaSmtp ? QStringLiteral("INFO") : QStringLiteral("ERRO"));
    }
}

}  // namespace
