/*
 * Checks how a send fails. Each Falha row adjusts the test server's options and the component
 * before Enviar. The one test then expects a single error event with a Portuguese message and a
 * status list ending in Erro. Rows that break the configuration or the message expect zero
 * connections. Refusals and timeouts show in the connection count, which is 3 where the component
 * retries. A negative count makes the test drop the server before sending, so nothing listens.
 */
#include "ApoioEmail.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// The error text must never contain this password; in the wrong-password row the server expects a
// different one.
const QString kSenha = QStringLiteral("Senh4-Secreta");

// Either hook may be empty; the test calls each one only when it is set.
struct Falha {
    const char* nome;
    std::function<void(OpcoesServidorSmtp&)> servidor;
    std::function<void(TFiscMail&, const ServidorSmtpTeste&)> mail;
    QString mensagem;  // part of the error text
    int conexoes;      // the server saw this many; -1: nobody listens
};

void PrintTo(const Falha& falha, std::ostream* saida)
{
    *saida << falha.nome;
}

class FalhaDeEnvio : public ::testing::TestWithParam<Falha> {};

// Every failure ends in one error event on the UI thread, after the Erro status, with a
// Portuguese message that never holds the password; nothing is delivered and the number
// of connections shows whether it was tried again.
TEST_P(FalhaDeEnvio, TerminaComEventoDeErro)
{
    const Falha& falha = GetParam();
    OpcoesServidorSmtp opcoes;
    if (falha.servidor)
        falha.servidor(opcoes);
    // Kept in an optional so a row with a negative count can destroy the server after the
    // component has its port but before the send.
    std::optional<ServidorSmtpTeste> servidor(std::in_place, opcoes);
    TFiscMail mail;
    EventosEmail eventos(mail);
    aponta(mail, *servidor);
    // A one-second timeout keeps the silent-server row short; that row's expected message quotes
    // these 1000 ms.
    mail.Servidor.TimeOut = 1000;
    mail.Servidor.Usuario = QStringLiteral("emissor@transportes.com.br");
    mail.Servidor.Senha = kSenha;
    mail.Mensagem.Remetente = QStringLiteral("emissor@transportes.com.br");
    mail.Mensagem.Assunto = QStringLiteral("Teste de Conexao");
    mail.Mensagem.CorpoTexto = QStringLiteral("Mensagem de teste de conexao recebida com sucesso!");
    mail.AdicionarDestinatario(QStringLiteral("retorno@cliente.com.br"));
    if (falha.mail)
        falha.mail(mail, *servidor);
    if (falha.conexoes < 0)
        servidor.reset();

    mail.Enviar();
    // The wait grows with retries: with 3 attempts of 1000 ms it is 18000 ms.
    ASSERT_TRUE(eventos.aguardaFim(1, mail.Servidor.Tentativas * mail.Servidor.TimeOut + 15000));

    ASSERT_EQ(eventos.erros.size(), 1);
    const QString& erro = eventos.erros.first();
    EXPECT_TRUE(erro.contains(falha.mensagem)) << erro.toStdString();
    EXPECT_FALSE(erro.contains(kSenha));
    ASSERT_FALSE(eventos.status.isEmpty());
    EXPECT_EQ(eventos.status.last(), TStatusEmail::Erro);
    EXPECT_FALSE(eventos.status.contains(TStatusEmail::Concluido));
    EXPECT_FALSE(eventos.foraDaThreadPrincipal);
    // Connections and deliveries are checked only while the server still exists.
    if (servidor) {
        EXPECT_TRUE(servidor->mensagens().isEmpty());
        EXPECT_EQ(servidor->conexoes(), falha.conexoes);
    }
}

// The server requires STARTTLS and a login whose password differs from kSenha, so authentication
// is refused.
void autenticado(OpcoesServidorSmtp& o)
{
    o.seguranca = QStringLiteral("starttls");
    o.usuario = QStringLiteral("emissor@transportes.com.br");
    o.senha = QStringLiteral("outra");
}

void comStartTls(TFiscMail& mail, const ServidorSmtpTeste&)
{
    mail.Servidor.TLS = true;
}

void comTlsImplicito(TFiscMail& mail, const ServidorSmtpTeste&)
{
    mail.Servidor.SSL = true;
}

// Returns a hook that sets the server's behaviour mode by name.
std::function<void(OpcoesServidorSmtp&)> modo(const QString& nome)
{
    return [nome](OpcoesServidorSmtp& o) { o.modo = nome; };
}

// Rows that fail in the component's own checks expect zero connections, so those checks must run
// before connecting.
const Falha kFalhas[] = {
    {"RemetenteRecusado", modo(QStringLiteral("recusa-remetente")), {}, QStringLiteral("550 5.7.1"), 1},
    {"DestinatarioRecusado", modo(QStringLiteral("recusa-destinatario")), {}, QStringLiteral("550 5.1.1"), 1},
    {"RecusaTemporariaTentaTresVezes", modo(QStringLiteral("recusa-temporaria")), {}, QStringLiteral("451 4.3.0"), 3},
    {"SenhaErrada", autenticado, comStartTls, QStringLiteral("recusou o usuário ou a senha"), 1},
    {"ServidorMudoTentaTresVezes", modo(QStringLiteral("mudo")), {}, QStringLiteral("não respondeu em 1000 ms"), 3},
    {"NinguemEscuta", {}, {}, QStringLiteral("Não foi possível conectar ao servidor SMTP"), -1},
    {"StartTlsNaoOferecido", {}, comStartTls, QStringLiteral("não oferece conexão segura"), 1},
    {"CertificadoDeOutraAutoridade",
     [](OpcoesServidorSmtp& o) {
         o.seguranca = QStringLiteral("implicito");
         o.certificado = QStringLiteral("servidor_falso");
     },
     comTlsImplicito, QStringLiteral("não é confiável"), 1},
    {"CertificadoSemAutoridadeDeTeste", [](OpcoesServidorSmtp& o) { o.seguranca = QStringLiteral("starttls"); },
     [](TFiscMail& mail, const ServidorSmtpTeste&) {
         mail.Servidor.TLS = true;
         // Clearing ArquivoCA leaves the test authority untrusted, so the server's certificate is
         // refused.
         mail.Servidor.ArquivoCA.clear();
     },
     QStringLiteral("não é confiável"), 1},
    {"NomeDoServidorDiferenteDoCertificado",
     [](OpcoesServidorSmtp& o) {
         o.seguranca = QStringLiteral("implicito");
         o.host = QStringLiteral("127.0.0.2");  // the certificate names localhost and 127.0.0.1
     },
     [](TFiscMail& mail, const ServidorSmtpTeste&) {
         mail.Servidor.SSL = true;
         // The component connects to that same address, so only the certificate name check can
         // fail.
         mail.Servidor.Host = QStringLiteral("127.0.0.2");
     },
     QStringLiteral("não é confiável"), 1},
    {"SemDestinatario",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) { mail.Limpar(); },
     QStringLiteral("Nenhum destinatário informado"),
     0},
    {"DestinatarioComComandoEmbutido",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) {
         // A CRLF inside the address would start a new SMTP command; the address must be refused
         // as invalid before any connection.
         mail.AdicionarDestinatario(QStringLiteral("a@b.com>\r\nRCPT TO:<intruso@fora.com"));
     },
     QStringLiteral("Endereço de e-mail inválido"),
     0},
    {"RemetenteInvalido",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) { mail.Mensagem.Remetente = QStringLiteral("sem arroba"); },
     QStringLiteral("Endereço de e-mail inválido: \"sem arroba\""),
     0},
    {"AnexoInexistente",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste& s) {
         // A path under the server's folder that the test never creates.
         mail.AdicionarAnexo(s.pasta() + QStringLiteral("/nao-existe.pdf"));
     },
     QStringLiteral("Anexo não encontrado"),
     0},
    {"PortaInvalida",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) { mail.Servidor.Porta = QStringLiteral("25a"); },
     QStringLiteral("Porta SMTP inválida: \"25a\""),
     0},
    {"ServidorNaoInformado",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) { mail.Servidor.Host = QStringLiteral(" "); },
     QStringLiteral("Servidor SMTP não informado"),
     0},
    {"ArquivoDeAutoridadesAusente",
     {},
     [](TFiscMail& mail, const ServidorSmtpTeste&) { mail.Servidor.ArquivoCA = QStringLiteral("/nao/existe/ca.pem"); },
     QStringLiteral("Não foi possível ler o arquivo de autoridades certificadoras"),
     0},
};

INSTANTIATE_TEST_SUITE_P(Falhas, FalhaDeEnvio, ::testing::ValuesIn(kFalhas),
                         [](const ::testing::TestParamInfo<Falha>& info) { return std::string(info.param.nome); });

}  // namespace
