/*
 * Tests sending SOAP requests through TDFeSSL to a local HTTPS server that echoes what it
 * received, a line of "key=value" fields separated by "|". Each test gets a fresh server and a
 * component loaded with the company PFX and the test CA. Failures are read as the text MensagemDe
 * captures from Enviar. The server's /maximo path reports the most requests it saw at once, so
 * tests can check that a component never runs two exchanges together. The error text is the
 * internal code, the HTTP status, the URL and the body, each on its own CRLF-separated line.
 */
#include "Pki.h"

#include "engine/seguranca/TDFeSSL.h"
#include "support/Ambiente.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tarvo::teste {
namespace {

// The local HTTPS peer (servidor_https.py), which demands a client certificate of the test CA.
class ServidorHttps : public ServidorLocal {
public:
    // The script is given the PKI folder and the name of the certificate the server presents, so
    // one test can start a second server with a certificate the CA did not issue.
    explicit ServidorHttps(const QString& certificadoServidor)
        : ServidorLocal({QDir(pastaFontes()).filePath(QStringLiteral("tests/engine/seguranca/servidor_https.py")),
                         pastaPki(), certificadoServidor})
    {
    }
    QString url(const QString& caminho, const QString& host = QStringLiteral("localhost")) const
    {
        return QStringLiteral("https://%1:%2%3").arg(host).arg(porta()).arg(caminho);
    }
};

// Shared by the fixture and by tests that build a second component, so both present the same
// client certificate and trust the same CA.
void ConfiguraEmpresa(TDFeSSL& ssl)
{
    ssl.setArquivoPFX(ArquivoPki(QStringLiteral("empresa.pfx")));
    ssl.setSenha(senhaPfx());
    // Without a CA file the component rejects this server's certificate (see
    // ServidorSempreVerificado), so every successful exchange depends on this line.
    ssl.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
    // Large enough for every /lento delay used here except the 8000 one, which TempoEsgotado pairs
    // with a shorter timeout.
    ssl.TimeOut = 5000;
}

QString ErroDe(TDFeSSL& ssl, const QString& conteudo, const QString& url)
{
    // Wraps Enviar so a test can compare the failure text; callers only use it where Enviar is
    // expected to fail.
    return MensagemDe([&] { ssl.Enviar(conteudo, url); });
}

class Envio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 means the server script did not come up, and every later expectation would fail
        // with a misleading connection error.
        ASSERT_NE(servidor_.porta(), 0);
        ConfiguraEmpresa(ssl_);
    }

    // Members are built in order, so the server is already listening before the component is
    // configured in SetUp.
    ServidorHttps servidor_{QStringLiteral("servidor")};
    TDFeSSL ssl_;
};

TEST_F(Envio, PostComCertificadoDoClienteEmTls12)
{
    // The third argument true makes a non-2xx reply fail (compare the false call in
    // Http500ComFalhaSoapLevaOTextoDaFalha). The empty fifth argument leaves the default content
    // type, "application/soap+xml; charset=utf-8", into which the action is not folded. The
    // accented body checks that UTF-8 arrives unchanged.
    const QString resposta =
        ssl_.Enviar(QStringLiteral("<a>ação</a>"), servidor_.url(QStringLiteral("/ok")), true, {}, {},
                    QStringLiteral("http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4"));
    // The echo proves that the client certificate was presented ("cliente=" names its subject),
    // that TLS 1.2 was negotiated, and that the method, action and body were sent as given.
    EXPECT_EQ(resposta, QStringLiteral("cliente=EMPRESA TESTE LTDA:11222333000181|tls=TLSv1.2|"
                                       "acao=http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4|"
                                       "tipo=application/soap+xml; charset=utf-8|metodo=POST|corpo=<a>ação</a>"));
    EXPECT_EQ(ssl_.HTTPResultCode(), 200);
    EXPECT_EQ(ssl_.InternalErrorCode(), 0);

    const QString get = ssl_.Enviar({}, servidor_.url(QStringLiteral("/ok"), QStringLiteral("127.0.0.1")), true, {},
                                    QStringLiteral("text/xml"));
    EXPECT_TRUE(get.contains(QStringLiteral("|tipo=text/xml|metodo=GET|"))) << get.toStdString();
}

TEST_F(Envio, Http500ComFalhaSoapLevaOTextoDaFalha)
{
    const QString url = servidor_.url(QStringLiteral("/falha"));
    const QString mensagem = ErroDe(ssl_, QStringLiteral("<a/>"), url);
    // The message layout is "Erro Interno: <code>", "Erro HTTP: <status>", "URL: <url>", a fixed
    // line, then the SOAP fault body, each joined by CRLF. The internal code stays 0 because the
    // transport itself succeeded.
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + url +
                                    QStringLiteral("\r\nRetorno diferente de 200-202\r\n<soap12:Envelope")))
        << mensagem.toStdString();
    EXPECT_TRUE(
        mensagem.endsWith(QStringLiteral("Servico indisponivel no momento</soap12:Text></soap12:Reason>"
                                         "</soap12:Fault></soap12:Body></soap12:Envelope>")));
    EXPECT_EQ(ssl_.HTTPResultCode(), 500);

    // With the third argument false, a 500 reply is returned as text instead of failing, so the
    // caller can parse the fault itself.
    EXPECT_TRUE(ssl_.Enviar(QStringLiteral("<a/>"), url, false).contains(QStringLiteral("soap12:Fault")));
}

TEST_F(Envio, TempoEsgotado)
{
    // The server waits 8000 on this path, ten times this timeout, so the exchange must be cut
    // short and never reach a reply.
    ssl_.TimeOut = 800;
    const QString mensagem = ErroDe(ssl_, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/lento?ms=8000")));
    // A timeout carries internal code 10060 and HTTP status 0, since no response line was read.
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro Interno: 10060\r\nErro HTTP: 0\r\n")))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Tempo limite de conexão esgotado")));
    EXPECT_EQ(ssl_.InternalErrorCode(), 10060);
}

TEST_F(Envio, PorThread)
{
    // With the per-thread mode, success returns the same echo, but failures change form, as the
    // next two checks show.
    ssl_.TimeOutPorThread = true;
    EXPECT_TRUE(ssl_.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")))
                    .startsWith(QStringLiteral("cliente=EMPRESA TESTE LTDA")));
    // An HTTP error raised inside the worker is passed on with "Erro na thread de envio: " in
    // front of the usual message.
    EXPECT_TRUE(ErroDe(ssl_, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/falha")))
                    .startsWith(QStringLiteral("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\n")));
    ssl_.TimeOut = 800;
    // A timeout here gives a fixed sentence instead of the coded message, though InternalErrorCode
    // is still set to 10060.
    EXPECT_EQ(ErroDe(ssl_, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/lento?ms=2000"))),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    EXPECT_EQ(ssl_.InternalErrorCode(), 10060);

    // The abandoned worker still holds the component's send lock: the next exchange waits for it.
    ssl_.TimeOutPorThread = false;
    ssl_.TimeOut = 5000;
    // "1" shows this request did not overlap the 2000 delay still being served for the abandoned
    // worker.
    EXPECT_EQ(ssl_.Enviar({}, servidor_.url(QStringLiteral("/maximo"))), QStringLiteral("1"));
}

TEST_F(Envio, UmaTrocaPorComponenteDeCadaVez)
{
    // Starts one thread per entry, joins them all, then asks /maximo. The pointers may repeat, so
    // the same component can be used by several threads at once.
    const auto enviaEmParalelo = [&](std::vector<TDFeSSL*> componentes) {
        std::vector<std::thread> threads;
        for (TDFeSSL* ssl : componentes)
            threads.emplace_back(
                [ssl, this] { ssl->Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/lento?ms=800"))); });
        for (std::thread& t : threads)
            t.join();
        // Runs after every join, so the count covers all the parallel requests and none of them is
        // still open.
        return ssl_.Enviar({}, servidor_.url(QStringLiteral("/maximo")));
    };
    // The certificate is loaded before the threads start, so they share an already loaded
    // component.
    ssl_.CarregarCertificado();
    // Three threads on one component: the server never sees more than one request at a time.
    EXPECT_EQ(enviaEmParalelo({&ssl_, &ssl_, &ssl_}), QStringLiteral("1"));

    TDFeSSL outro;
    ConfiguraEmpresa(outro);
    outro.CarregarCertificado();
    // Two distinct components are not serialized with each other, so their two requests overlap
    // and the peak is 2.
    EXPECT_EQ(enviaEmParalelo({&ssl_, &outro}), QStringLiteral("2"));
}

TEST_F(Envio, ServidorSempreVerificado)
{
    // Has the client PFX but no ArquivoCA, so nothing can vouch for the server's certificate.
    TDFeSSL semAutoridade;
    semAutoridade.setArquivoPFX(ArquivoPki(QStringLiteral("empresa.pfx")));
    semAutoridade.setSenha(senhaPfx());
    const QString mensagem = ErroDe(semAutoridade, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")));
    EXPECT_TRUE(mensagem.contains(QStringLiteral("O certificado do servidor não é confiável")))
        << mensagem.toStdString();
    // A rejected server certificate is reported with internal code 60.
    EXPECT_EQ(semAutoridade.InternalErrorCode(), 60);

    // A second server presenting a certificate that ca.pem did not issue: having a CA set does not
    // make any server trusted.
    ServidorHttps falso(QStringLiteral("servidor_falso"));
    ASSERT_NE(falso.porta(), 0);
    EXPECT_TRUE(ErroDe(ssl_, QStringLiteral("<a/>"), falso.url(QStringLiteral("/ok")))
                    .contains(QStringLiteral("O certificado do servidor não é confiável")));
}

TEST_F(Envio, PeloProxyComCredenciais)
{
    // The proxy script takes the user and password it will demand on CONNECT.
    ServidorLocal proxy({QDir(pastaFontes()).filePath(QStringLiteral("tests/engine/seguranca/proxy_connect.py")),
                         QStringLiteral("usuario"), QStringLiteral("s3nh@")});
    ASSERT_NE(proxy.porta(), 0);
    ssl_.ProxyHost = QStringLiteral("127.0.0.1");
    // The port goes in as a string, so it is converted from the integer the server reports.
    ssl_.ProxyPort = QString::number(proxy.porta());
    ssl_.ProxyUser = QStringLiteral("usuario");
    ssl_.ProxyPass = QStringLiteral("s3nh@");
    EXPECT_TRUE(ssl_.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")))
                    .startsWith(QStringLiteral("cliente=EMPRESA TESTE LTDA")));
    // With a wrong proxy password the tunnel fails before TLS, so the error is the coded internal
    // one and not an HTTP status from the server.
    ssl_.ProxyPass = QStringLiteral("errada");
    EXPECT_TRUE(ErroDe(ssl_, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")))
                    .startsWith(QStringLiteral("Erro Interno: ")));
}

TEST_F(Envio, SemCertificadoDoClienteOServidorRecusa)
{
    // The server demands a client certificate, so turning this off makes the handshake fail.
    ssl_.UseCertificateHTTP = false;
    const QString mensagem = ErroDe(ssl_, QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")));
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro Interno: "))) << mensagem.toStdString();
    // No echo text appears, showing the request never reached the handler.
    EXPECT_FALSE(mensagem.contains(QStringLiteral("cliente=")));
}

}  // namespace
}  // namespace tarvo::teste
