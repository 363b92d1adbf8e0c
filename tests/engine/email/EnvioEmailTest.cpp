/*
 * Sends mail through TFiscMail to a local test SMTP server and checks what arrives by parsing it
 * independently: envelope, headers, MIME structure, bodies and attachments. One parameterized test
 * covers combinations of implicit TLS, STARTTLS and login mechanism. Other tests cover the body
 * shapes, two components sending at once and a component destroyed mid-send. Each test configures
 * the server, points the component at it with aponta, builds the message and calls Enviar. It then
 * turns the event loop through EventosEmail until the sends end, and only after that reads the
 * server's messages.
 */
#include "ApoioEmail.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

const QString kUsuario = QStringLiteral("emissor@transportes.com.br");
// A password with a space, a non-ASCII letter and both quote kinds; the raw message received must
// never contain it.
const QString kSenha = QStringLiteral("s3nh@ Ç'\"");

// A long subject whose multi-byte characters (one of four bytes) fall across the
// 45-byte pieces of the encoded words.
const QString kAssunto =
    QStringLiteral("CT-e nº 1234 — Transportes São João: conhecimento eletrônico autorizado, ação concluída ✓ 🚚 fim");
// An HTML body with CRLF line ends, compared exactly after delivery, so the transfer encoding must
// keep them intact.
const QString kHtml = QStringLiteral(
    "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n<title>E-Mail</title>\r\n"
    "</head>\r\n<body>\r\nSegue em anexo o CT-e <b>nº 1234</b> — ação\r\n</body>\r\n</html>");
// The line holding only a dot would end the SMTP DATA phase unless it is dot-stuffed; the text
// must still arrive exactly as written.
const QString kTexto = QStringLiteral("Olá,\r\n.\r\nsegue o conhecimento: \"ção\" 🚚\r\n");

// The fixed seed 57 makes every call return the same bytes, so the 300 KiB attachment is
// reproducible while drawing on all 256 byte values.
QByteArray bytesAleatorios(qsizetype tamanho)
{
    QByteArray r(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(57);
    for (char& c : r)
        c = static_cast<char>(gerador.bounded(256));
    return r;
}

// Writes the file and returns its path. A failed open is reported through EXPECT, but the path is
// still returned.
QString grava(const QTemporaryDir& pasta, const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
}

// An attachment as it must arrive: file name, declared content type and exact bytes.
struct Anexo {
    QString nome;
    QString tipo;
    QByteArray conteudo;
};

// Attachments whose bytes and names must arrive unchanged: binary, a non-ASCII name long
// enough to be split into RFC 2231 pieces, and an empty file.
QList<Anexo> anexosDeTeste()
{
    // The first entry is 300 KiB of random bytes and the last has no content at all; each must
    // keep its type and bytes.
    return {{QStringLiteral("35261211222333000181570010000012341000012345-cte.pdf"), QStringLiteral("application/pdf"),
             bytesAleatorios(300 * 1024)},
            {QStringLiteral("conhecimento de transporte eletrônico número 1234 — emissão, ção.xml"),
             QStringLiteral("application/xml"),
             QStringLiteral("<?xml version=\"1.0\"?><CTe><xNome>JOSÉ ÇÃO</xNome></CTe>").toUtf8()},
            {QStringLiteral("vazio.txt"), QStringLiteral("text/plain"), {}}};
}

// ssl asks the component for implicit TLS and tls for STARTTLS, while seguranca sets what the
// server speaks; SslMaisTls sets both flags against an implicit server.
struct Modo {
    const char* nome;
    QString seguranca;  // of the server
    bool ssl, tls;
    QString mecanismo;  // AUTH the server offers; empty: none
};

void PrintTo(const Modo& modo, std::ostream* saida)
{
    *saida << modo.nome;
}

class EnvioPorModo : public ::testing::TestWithParam<Modo> {};

TEST_P(EnvioPorModo, EntregaMensagemCompletaComAnexos)
{
    const Modo& modo = GetParam();
    OpcoesServidorSmtp opcoes;
    opcoes.seguranca = modo.seguranca;
    // With a mechanism chosen, the server requires login and withholds the other of LOGIN and
    // PLAIN, so the component must use the one offered.
    if (!modo.mecanismo.isEmpty()) {
        opcoes.usuario = kUsuario;
        opcoes.senha = kSenha;
        opcoes.semMecanismo = {modo.mecanismo == QStringLiteral("LOGIN") ? QStringLiteral("PLAIN")
                                                                         : QStringLiteral("LOGIN")};
    }
    ServidorSmtpTeste servidor(opcoes);
    QTemporaryDir pasta;
    TFiscMail mail;
    EventosEmail eventos(mail);
    aponta(mail, servidor);
    mail.Servidor.SSL = modo.ssl;
    mail.Servidor.TLS = modo.tls;
    if (!modo.mecanismo.isEmpty()) {
        mail.Servidor.Usuario = kUsuario;
        mail.Servidor.Senha = kSenha;
    }
    // The envelope sender is later compared with the bare address, so these trailing spaces must
    // be trimmed.
    mail.Mensagem.Remetente = kUsuario + QStringLiteral("  ");  // as a text column may hold it
    mail.Mensagem.NomeRemetente = QStringLiteral("Transportes São João Ltda");
    mail.Mensagem.Assunto = kAssunto;
    mail.Mensagem.CorpoHtml = kHtml;
    mail.Mensagem.CorpoTexto = kTexto;
    // One call with a list split by ';' and ',', stray spaces and a trailing comma. It must yield
    // two recipients sharing the display name, and nothing for the empty piece after the last
    // comma.
    mail.AdicionarDestinatario(QStringLiteral(" tomador@cliente.com.br; financeiro@cliente.com.br ,"),
                               QStringLiteral("Cliente Ação"));
    // A display name with quotes and a backslash, which must be escaped in the header and read
    // back unchanged.
    mail.AdicionarDestinatario(QStringLiteral("chefe@cliente.com.br"), QStringLiteral("Fulano \"Chefe\" \\ Silva"));
    const QList<Anexo> anexos = anexosDeTeste();
    for (const Anexo& a : anexos)
        mail.AdicionarAnexo(grava(pasta, a.nome, a.conteudo));

    // Enviar does not wait for delivery; the events come in while aguardaFim turns the loop.
    mail.Enviar();
    ASSERT_TRUE(eventos.aguardaFim());

    EXPECT_TRUE(eventos.erros.isEmpty()) << eventos.erros.join(u'\n').toStdString();
    // The login status appears only when a mechanism is in use, between the process start and the
    // send start.
    QList<TStatusEmail> esperado{TStatusEmail::IniciaProcesso};
    if (!modo.mecanismo.isEmpty())
        esperado.append(TStatusEmail::LoginSMTP);
    esperado << TStatusEmail::IniciaEnvio << TStatusEmail::Concluido;
    EXPECT_EQ(eventos.status, esperado);
    EXPECT_FALSE(eventos.foraDaThreadPrincipal);
    EXPECT_FALSE(eventos.origemErrada);

    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const MensagemRecebida& m = recebidas.first();
    EXPECT_TRUE(m.defeitos.isEmpty()) << m.defeitos.join(u' ').toStdString();
    // The server must have seen TLS whenever either flag was set.
    EXPECT_EQ(m.tls, modo.ssl || modo.tls);
    EXPECT_EQ(m.mecanismo, modo.mecanismo);
    EXPECT_EQ(m.usuario, modo.mecanismo.isEmpty() ? QString() : kUsuario);
    EXPECT_EQ(m.remetenteEnvelope, kUsuario);
    EXPECT_EQ(m.destinatariosEnvelope,
              QStringList({"tomador@cliente.com.br", "financeiro@cliente.com.br", "chefe@cliente.com.br"}));
    EXPECT_EQ(m.de, QList<EnderecoRecebido>({{QStringLiteral("Transportes São João Ltda"), kUsuario}}));
    EXPECT_EQ(m.para, QList<EnderecoRecebido>({{QStringLiteral("Cliente Ação"), "tomador@cliente.com.br"},
                                               {QStringLiteral("Cliente Ação"), "financeiro@cliente.com.br"},
                                               {QStringLiteral("Fulano \"Chefe\" \\ Silva"), "chefe@cliente.com.br"}}));
    EXPECT_TRUE(m.cc.isEmpty());
    EXPECT_EQ(m.assunto, kAssunto);
    // On failure, prints only the header block, everything before the first blank line.
    EXPECT_FALSE(m.data.isNull()) << m.bruto.left(m.bruto.indexOf("\r\n\r\n")).toStdString();
    EXPECT_TRUE(m.idMensagem.endsWith(QStringLiteral("@transportes.com.br>"))) << m.idMensagem.toStdString();
    // Attachments follow the alternative part in the order they were added, and the empty file
    // keeps its text/plain type.
    EXPECT_EQ(m.estrutura, QStringList({"multipart/mixed", "multipart/alternative", "text/plain", "text/html",
                                        "application/pdf", "application/xml", "text/plain"}));
    EXPECT_EQ(m.texto, kTexto);
    EXPECT_EQ(m.html, kHtml);
    ASSERT_EQ(m.anexos.size(), anexos.size());
    for (qsizetype i = 0; i < anexos.size(); ++i) {
        EXPECT_EQ(m.anexos[i].nome, anexos[i].nome);
        EXPECT_EQ(m.anexos[i].tipo, anexos[i].tipo);
        EXPECT_EQ(m.anexos[i].transferencia, QStringLiteral("base64"));
        EXPECT_TRUE(m.anexos[i].conteudo == anexos[i].conteudo) << anexos[i].nome.toStdString();
    }
    // The password must not appear anywhere in the raw message received.
    EXPECT_FALSE(m.bruto.contains(kSenha.toUtf8()));
    // A line split at LF keeps its CR, so a limit of 78 here means at most 77 characters plus CR.
    for (const QByteArray& linha : m.bruto.split('\n'))
        EXPECT_LE(linha.size(), 78) << linha.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modos, EnvioPorModo,
    ::testing::Values(Modo{"SemSeguranca", QStringLiteral("nenhuma"), false, false, {}},
                      Modo{"SemSegurancaComLogin", QStringLiteral("nenhuma"), false, false, QStringLiteral("LOGIN")},
                      Modo{"StartTlsComLogin", QStringLiteral("starttls"), false, true, QStringLiteral("LOGIN")},
                      Modo{"StartTlsComPlain", QStringLiteral("starttls"), false, true, QStringLiteral("PLAIN")},
                      Modo{"TlsImplicitoComPlain", QStringLiteral("implicito"), true, false, QStringLiteral("PLAIN")},
                      Modo{"SslMaisTls", QStringLiteral("implicito"), true, true, QStringLiteral("LOGIN")}),
    [](const ::testing::TestParamInfo<Modo>& info) { return std::string(info.param.nome); });

// The shapes of body a caller can ask for, each read back by an independent parser.
TEST(EnvioEmail, FormasDoCorpo)
{
    struct Caso {
        QString html, texto;
        QStringList estrutura;
    };
    // With neither body set, a single text/plain part is still sent, and both bodies read back
    // empty.
    const QList<Caso> casos{
        {{}, QStringLiteral("Mensagem de teste de conexao recebida com sucesso!"), {"text/plain"}},
        {kHtml, {}, {"text/html"}},
        {kHtml, kTexto, {"multipart/alternative", "text/plain", "text/html"}},
        {{}, {}, {"text/plain"}},
    };
    ServidorSmtpTeste servidor;
    TFiscMail mail;
    EventosEmail eventos(mail);
    aponta(mail, servidor);
    mail.Mensagem.Remetente = kUsuario;
    mail.Mensagem.Assunto = QStringLiteral("Teste de Conexao");
    for (const Caso& caso : casos) {
        // Limpar runs before each message. The subject set before the loop survives it, as each
        // delivered subject shows.
        mail.Limpar();
        mail.AdicionarDestinatario(QStringLiteral("retorno@cliente.com.br"));
        mail.Mensagem.CorpoHtml = caso.html;
        mail.Mensagem.CorpoTexto = caso.texto;
        // All four sends start without waiting; aguardaFim then waits for four endings, and the
        // server's list is matched in send order.
        mail.Enviar();
    }
    ASSERT_TRUE(eventos.aguardaFim(static_cast<int>(casos.size())));
    ASSERT_TRUE(eventos.erros.isEmpty()) << eventos.erros.join(u'\n').toStdString();
    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), casos.size());
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        const MensagemRecebida& m = recebidas[i];
        EXPECT_TRUE(m.defeitos.isEmpty());
        EXPECT_EQ(m.assunto, QStringLiteral("Teste de Conexao"));
        EXPECT_EQ(m.estrutura, casos[i].estrutura);
        EXPECT_TRUE(m.anexos.isEmpty());
        EXPECT_EQ(m.html, casos[i].html);
        EXPECT_EQ(m.texto, casos[i].texto);
    }
}

// Sends started together go one after the other, across components, each with the
// message as it stood when Enviar was called.
TEST(EnvioEmail, EnviosSimultaneosSaoEntreguesUmAposOOutro)
{
    OpcoesServidorSmtp opcoes;
    // The server holds its reply for one second, which keeps the first send busy while the second
    // is started.
    opcoes.atrasoSegundos = 1.0;
    ServidorSmtpTeste servidor(opcoes);
    QTemporaryDir pasta;
    const QByteArray conteudo = bytesAleatorios(4096);
    const QString arquivo = grava(pasta, QStringLiteral("CTe.zip"), conteudo);
    TFiscMail primeiro, segundo;
    EventosEmail eventosPrimeiro(primeiro), eventosSegundo(segundo);
    for (TFiscMail* mail : {&primeiro, &segundo}) {
        aponta(*mail, servidor);
        mail->Mensagem.Remetente = kUsuario;
    }
    primeiro.Mensagem.Assunto = QStringLiteral("Primeiro");
    primeiro.AdicionarDestinatario(QStringLiteral("um@cliente.com.br"));
    primeiro.AdicionarAnexo(arquivo);
    segundo.Mensagem.Assunto = QStringLiteral("Segundo");
    segundo.AdicionarDestinatario(QStringLiteral("dois@cliente.com.br"));

    primeiro.Enviar();
    segundo.Enviar();
    // What the first send carries was taken at Enviar: later changes and the removal of
    // the attached file do not reach it.
    primeiro.Limpar();
    primeiro.Mensagem.Assunto = QStringLiteral("Alterado");
    primeiro.AdicionarDestinatario(QStringLiteral("outro@cliente.com.br"));
    ASSERT_TRUE(QFile::remove(arquivo));

    ASSERT_TRUE(eventosPrimeiro.aguardaFim());
    ASSERT_TRUE(eventosSegundo.aguardaFim());
    // No login is configured, so neither list has the login status.
    const QList<TStatusEmail> normal{TStatusEmail::IniciaProcesso, TStatusEmail::IniciaEnvio, TStatusEmail::Concluido};
    EXPECT_EQ(eventosPrimeiro.status, normal);
    EXPECT_EQ(eventosSegundo.status, normal);

    const QList<MensagemRecebida> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_EQ(recebidas[0].assunto, QStringLiteral("Primeiro"));
    EXPECT_EQ(recebidas[0].destinatariosEnvelope, QStringList{"um@cliente.com.br"});
    ASSERT_EQ(recebidas[0].anexos.size(), 1);
    EXPECT_EQ(recebidas[0].anexos[0].nome, QStringLiteral("CTe.zip"));
    EXPECT_TRUE(recebidas[0].anexos[0].conteudo == conteudo);
    EXPECT_EQ(recebidas[1].assunto, QStringLiteral("Segundo"));
    EXPECT_EQ(recebidas[1].destinatariosEnvelope, QStringList{"dois@cliente.com.br"});
    // The server holds its reply to the first message for a second; the second connection
    // comes only after that reply.
    EXPECT_GE(recebidas[1].abertaEm, recebidas[0].recebidaEm + 0.9);
}

// A component may go away while its message is on the way: the message still goes, and
// its events are dropped.
TEST(EnvioEmail, ComponenteDestruidoDuranteOEnvio)
{
    OpcoesServidorSmtp opcoes;
    opcoes.atrasoSegundos = 0.5;
    ServidorSmtpTeste servidor(opcoes);
    // Held by unique_ptr so the component can be destroyed while its send is still running.
    auto mail = std::make_unique<TFiscMail>();
    aponta(*mail, servidor);
    mail->Mensagem.Remetente = kUsuario;
    mail->Mensagem.Assunto = QStringLiteral("Sem dono");
    mail->AdicionarDestinatario(QStringLiteral("destino@cliente.com.br"));
    mail->Enviar();
    // Destroyed right after Enviar; delivery must still happen without the component.
    mail.reset();
    ASSERT_TRUE(EventosEmail::aguarda([&] { return servidor.mensagens().size() == 1; }, 30000));
    // Let the rest of the dialogue and any late event pass through the loop.
    EventosEmail::aguarda([] { return false; }, 1000);
    EXPECT_EQ(servidor.mensagens().first().assunto, QStringLiteral("Sem dono"));
}

}  // namespace
