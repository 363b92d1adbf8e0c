/*
 * Drives TDFeSSL against a local TLS server started from a Python script. It checks that each kind
 * of failure leaves a readable cause in CausaUltimaFalha and that an expired company certificate
 * is caught before any request. It also checks that installing an authority chain from a
 * certificate, a text or a zip changes which servers are trusted, and that connections are reused
 * per certificate. The last test queries the authorizer's status through a private simulator. Each
 * fixture sets an empty chain installation path on setup and teardown so one test's trust does not
 * reach the next.
 */
#include "ApoioWebServices.h"
#include "Pki.h"

#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/TDFeSSL.h"
#include "engine/webservices/SituacaoAutorizador.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

// A local server whose reply depends on the path asked. It presents the named server certificate
// and checks client certificates against the named authority.
class Servidor : public ServidorLocal {
public:
    // The script path, the PKI folder, the certificate name and the client authority name are
    // passed to ServidorLocal in that order.
    Servidor(const QString& certificado, const QString& caClientes)
        : ServidorLocal(
              {QDir(pastaFontes()).filePath(QStringLiteral("tests/engine/webservices/conexao/servidor_causas.py")),
               pastaPki(), certificado, caClientes})
    {
    }
    QString url(const QString& caminho) const
    {
        return QStringLiteral("https://localhost:%1%2").arg(porta()).arg(caminho);
    }
};

// Sets the company PFX, its password, the trusted CA and a 5000 ms timeout, so a case can be set
// up again after it altered any of these.
void ConfiguraEmpresa(TDFeSSL& ssl, const QString& pfx = QStringLiteral("empresa.pfx"))
{
    ssl.setArquivoPFX(ArquivoPki(pfx));
    ssl.setSenha(senhaPfx());
    ssl.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
    ssl.TimeOut = 5000;
}

// A port of loopback on which nobody listens: bound for a moment, then released.
int PortaFechada()
{
    // Binding to port zero lets the system choose a free port, and getsockname reads which one.
    // After close nothing listens there, so a connection to it is refused.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    bind(s, reinterpret_cast<sockaddr*>(&endereco), tamanho);
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    close(s);
    return ntohs(endereco.sin_port);
}

class Conexao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A port of zero means the server did not start, and the test stops before any request.
        ASSERT_NE(servidor_.porta(), 0);
        seguranca::DefineCadeiaInstalacao({});
    }
    void TearDown() override { seguranca::DefineCadeiaInstalacao({}); }

    // The default server accepts clients issued by "ca", which empresa.pfx passes, as the /ok
    // successes below show.
    Servidor servidor_{QStringLiteral("servidor"), QStringLiteral("ca")};
};

TEST_F(Conexao, CadaFalhaTemSuaCausa)
{
    // Same server certificate, but clients are checked against another authority, so the company
    // certificate is refused.
    Servidor outraAutoridade(QStringLiteral("servidor"), QStringLiteral("outra_ca"));
    ASSERT_NE(outraAutoridade.porta(), 0);
    // Each case has a name, an optional change to a fresh TDFeSSL, a URL to send to, and the text
    // CausaUltimaFalha must start with.
    struct Caso {
        const char* nome;
        std::function<void(TDFeSSL&)> prepara;
        QString url;
        QString causa;  // the beginning of the cause
    };
    // The port is read once so that the expected message can quote the same number.
    const QString fechada = QStringLiteral("https://127.0.0.1:%1/ok").arg(PortaFechada());
    // The .invalid name never resolves, and the slow path holds the reply 3000 ms against a 500 ms
    // timeout. Clearing ArquivoCA removes trust in the server. expirada.pfx, a wrong password, no
    // PFX and UseCertificateHTTP false each break the client side. /falha answers HTTP 500 with a
    // fault text.
    const Caso casos[] = {
        {"servidor inexistente",
         {},
         QStringLiteral("https://nao-existe.invalid/ok"),
         QStringLiteral("Servidor não encontrado: o nome nao-existe.invalid não existe ou o DNS não responde.")},
        {"porta fechada",
         {},
         fechada,
         QStringLiteral("Conexão recusada: nenhum serviço atende em 127.0.0.1:%1.").arg(QUrl(fechada).port())},
        {"tempo esgotado", [](TDFeSSL& s) { s.TimeOut = 500; }, servidor_.url(QStringLiteral("/lento?ms=3000")),
         QStringLiteral("Tempo limite de conexão esgotado: localhost:%1 não respondeu em 500 ms.")
             .arg(servidor_.porta())},
        {"servidor não confiável", [](TDFeSSL& s) { s.ArquivoCA.clear(); }, servidor_.url(QStringLiteral("/ok")),
         QStringLiteral("O certificado do servidor não é confiável: a cadeia de certificados de localhost:%1 "
                        "(ICP-Brasil, no caso das autoridades fiscais) não está instalada nesta instalação. "
                        "Instale-a com \"tarvo certificados cadeia ARQUIVO\"")
             .arg(servidor_.porta())},
        {"certificado vencido", [](TDFeSSL& s) { ConfiguraEmpresa(s, QStringLiteral("expirada.pfx")); },
         servidor_.url(QStringLiteral("/ok")),
         QStringLiteral("O servidor recusou o certificado digital da empresa: o certificado está vencido.")},
        {"senha errada", [](TDFeSSL& s) { s.setSenha(QStringLiteral("errada")); }, servidor_.url(QStringLiteral("/ok")),
         QStringLiteral("A senha do certificado digital está errada: corrija-a nas configurações da empresa.")},
        {"sem certificado", [](TDFeSSL& s) { s.setArquivoPFX({}); }, servidor_.url(QStringLiteral("/ok")),
         QStringLiteral("Nenhum certificado digital foi escolhido para esta empresa")},
        {"certificado não apresentado", [](TDFeSSL& s) { s.UseCertificateHTTP = false; },
         servidor_.url(QStringLiteral("/ok")),
         QStringLiteral("O servidor exige o certificado digital da empresa e nenhum foi apresentado.")},
        {"certificado não aceito",
         {},
         outraAutoridade.url(QStringLiteral("/ok")),
         QStringLiteral("O servidor não aceitou o certificado digital da empresa")},
        {"HTTP 500 com falha SOAP",
         {},
         servidor_.url(QStringLiteral("/falha")),
         QStringLiteral("O servidor respondeu com o status HTTP 500: Servico indisponivel no momento.")},
    };
    for (const Caso& caso : casos) {
        // SCOPED_TRACE tags every failure inside this iteration with the case name.
        SCOPED_TRACE(caso.nome);
        TDFeSSL ssl;
        ConfiguraEmpresa(ssl);
        // A case without prepara keeps the default setup unchanged.
        if (caso.prepara)
            caso.prepara(ssl);
        // Enviar is expected to raise. MensagemDe returns that message, which must be non-empty,
        // while the cause is read separately from ssl.
        const QString mensagem = MensagemDe([&] { ssl.Enviar(QStringLiteral("<a/>"), caso.url); });
        EXPECT_FALSE(mensagem.isEmpty());
        EXPECT_TRUE(ssl.CausaUltimaFalha().startsWith(caso.causa)) << ssl.CausaUltimaFalha().toStdString() << "\n"
                                                                   << mensagem.toStdString();
        // A success afterwards leaves no cause behind.
        if (caso.url == servidor_.url(QStringLiteral("/ok")) && caso.prepara) {
            // Only cases that changed the setup and aimed at /ok can succeed once restored.
            // ConfiguraEmpresa does not touch UseCertificateHTTP, so it is set back to true by
            // hand.
            ConfiguraEmpresa(ssl);
            ssl.UseCertificateHTTP = true;
            ssl.Enviar(QStringLiteral("<a/>"), caso.url);
            // A successful Enviar clears the cause left by the failure before it.
            EXPECT_TRUE(ssl.CausaUltimaFalha().isEmpty());
        }
    }
}

TEST_F(Conexao, CertificadoVencidoNaoChegaAoServidor)
{
    TDFeSSL ssl;
    ConfiguraEmpresa(ssl, QStringLiteral("expirada.pfx"));
    // The expiry is seen as soon as the PFX is set, with no Enviar call: both the expiry date and
    // the cause are already filled.
    EXPECT_FALSE(ssl.CertificadoExpiradoEm().isEmpty());
    EXPECT_TRUE(ssl.CausaUltimaFalha().startsWith(QStringLiteral("O certificado digital da empresa venceu em ")));
    // Loading a valid PFX again clears the expiry date.
    ConfiguraEmpresa(ssl);
    EXPECT_TRUE(ssl.CertificadoExpiradoEm().isEmpty());
}

// Adds a temporary folder for chain files on top of the server and chain reset of Conexao.
class Cadeia : public Conexao {
protected:
    QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }
    // ca.pem in DER, a PKCS#7 bundle of it, a text and a server certificate, zipped.
    QString zipDaCadeia()
    {
        EXPECT_EQ(Openssl({QStringLiteral("x509"), QStringLiteral("-in"), ArquivoPki(QStringLiteral("ca.pem")),
                           QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"),
                           arquivo(QStringLiteral("raiz.cer"))})
                      .codigo,
                  0);
        // With -nocrl, crl2pkcs7 wraps the CA certificate in a PKCS#7 bundle that carries no
        // revocation list.
        EXPECT_EQ(Openssl({QStringLiteral("crl2pkcs7"), QStringLiteral("-nocrl"), QStringLiteral("-certfile"),
                           ArquivoPki(QStringLiteral("ca.pem")), QStringLiteral("-outform"), QStringLiteral("DER"),
                           QStringLiteral("-out"), arquivo(QStringLiteral("cadeia.p7b"))})
                      .codigo,
                  0);
        const QString zip = arquivo(QStringLiteral("ac.zip"));
        // python3 stores each file under cadeia/ in the zip and adds a plain text LEIAME.txt. The
        // importer thus meets a DER certificate, a PKCS#7 of the same CA, a non-authority PEM and
        // a non-certificate entry.
        const ResultadoProcesso r =
            Executa(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                    "for f in sys.argv[2:]: z.write(f, 'cadeia/' + f.split('/')[-1])\n"
                                    "z.writestr('LEIAME.txt', 'cadeia')\n"),
                     zip, arquivo(QStringLiteral("raiz.cer")), arquivo(QStringLiteral("cadeia.p7b")),
                     ArquivoPki(QStringLiteral("servidor.pem"))});
        // A failure is recorded but the zip path is still returned, and the import then reports
        // whatever it found.
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
        return zip;
    }

    QTemporaryDir pasta_;
};

TEST_F(Cadeia, ServidorRecusadoAteACadeiaSerInstalada)
{
    // The chain file path is derived from a fake home inside the temporary folder, so nothing
    // outside it is touched.
    const QString destino = seguranca::ArquivoCadeiaInstalacao(pasta_.filePath(QStringLiteral("home")));
    TDFeSSL ssl;
    ConfiguraEmpresa(ssl);
    // With ArquivoCA empty, trust can come only from the installed chain, which does not exist
    // yet.
    ssl.ArquivoCA.clear();
    seguranca::DefineCadeiaInstalacao(destino);
    EXPECT_FALSE(
        MensagemDe([&] { ssl.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok"))); }).isEmpty());
    EXPECT_TRUE(ssl.CausaUltimaFalha().startsWith(QStringLiteral("O certificado do servidor não é confiável")));

    // A certificate that is not of an authority installs nothing.
    EXPECT_EQ(MensagemDe([&] { seguranca::ImportaCadeia(ArquivoPki(QStringLiteral("servidor.pem")), destino); }),
              QStringLiteral("O arquivo %1 não contém certificado de autoridade certificadora: nada foi instalado.")
                  .arg(ArquivoPki(QStringLiteral("servidor.pem"))));
    // A refused import leaves no file at the destination.
    EXPECT_FALSE(QFileInfo::exists(destino));
    const QString texto = arquivo(QStringLiteral("nada.txt"));
    // An empty text file, which the import must refuse as holding no certificates.
    QFile(texto).open(QIODevice::WriteOnly);
    EXPECT_TRUE(MensagemDe([&] {
                    seguranca::ImportaCadeia(texto, destino);
                }).contains(QStringLiteral("não contém certificados")));

    // One of the two copies of the CA is added and the other is counted as already present.
    // servidor.pem is refused as not an authority, and LEIAME.txt does not enter the counts.
    const seguranca::ResultadoImportacaoCadeia r = seguranca::ImportaCadeia(zipDaCadeia(), destino);
    EXPECT_EQ(
        seguranca::DescreveImportacao(r),
        QStringLiteral("1 certificado adicionado, 1 já presente, 1 recusado (não é de autoridade certificadora)."));
    // Importing ca.pem again adds nothing, and the summary uses the plural for zero.
    EXPECT_EQ(seguranca::DescreveImportacao(seguranca::ImportaCadeia(ArquivoPki(QStringLiteral("ca.pem")), destino)),
              QStringLiteral("0 certificados adicionados, 1 já presente."));

    // The same ssl, still without ArquivoCA, now reaches the server, and the /ok reply starts with
    // cliente= and the company name.
    EXPECT_TRUE(ssl.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")))
                    .startsWith(QStringLiteral("cliente=EMPRESA TESTE LTDA")));
    // The chain trusts its own authority only: verification stays on for any other.
    Servidor falso(QStringLiteral("servidor_falso"), QStringLiteral("ca"));
    ASSERT_NE(falso.porta(), 0);
    EXPECT_FALSE(MensagemDe([&] { ssl.Enviar(QStringLiteral("<a/>"), falso.url(QStringLiteral("/ok"))); }).isEmpty());
    EXPECT_TRUE(ssl.CausaUltimaFalha().startsWith(QStringLiteral("O certificado do servidor não é confiável")));
}

TEST_F(Conexao, UmaConexaoPorCertificadoEAutorizador)
{
    TDFeSSL ssl;
    ConfiguraEmpresa(ssl);
    // /conexoes answers as text how many connections the server has accepted. Since it goes
    // through the same ssl, the count includes the connection it rides on.
    const auto conexoes = [&] { return ssl.Enviar({}, servidor_.url(QStringLiteral("/conexoes"))).toInt(); };
    for (int i = 0; i < 5; ++i)
        ssl.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")));
    // The five sends and the count request share one connection.
    EXPECT_EQ(conexoes(), 1);

    // Another certificate is another connection; an error drops the connection it used.
    TDFeSSL filial;
    ConfiguraEmpresa(filial, QStringLiteral("filial.pfx"));
    EXPECT_TRUE(filial.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")))
                    .startsWith(QStringLiteral("cliente=EMPRESA TESTE LTDA FILIAL")));
    // filial.pfx needs a second connection, even to the same server.
    EXPECT_EQ(conexoes(), 2);
    // /falha raises and drops the connection it used, so the next /ok from ssl opens a third one.
    MensagemDe([&] { ssl.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/falha"))); });
    ssl.Enviar(QStringLiteral("<a/>"), servidor_.url(QStringLiteral("/ok")));
    EXPECT_EQ(conexoes(), 3);
}

TEST(SituacaoAutorizador, EmOperacaoIndisponivelOuSemResposta)
{
    // A simulator of this test alone, so forcing its answers affects no other test.
    SimuladorPrivado simulador;
    ASSERT_TRUE(simulador.pronto());
    ComponenteCTe c(simulador.servicos());
    // The default answer makes the authorizer available, and the text starts with the authority,
    // the state and the code.
    webservices::SituacaoAutorizador s = webservices::ConsultaSituacaoAutorizador(c.ws);
    EXPECT_TRUE(s.disponivel);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("SEFAZ SP: em operação (107 às "))) << s.texto.toStdString();

    // Forcing cStat 108 on the status service makes it unavailable. The text then names the
    // contingency authorizer, and the hint tells how to switch to it.
    Controle(simulador.controle(), QStringLiteral("/forcar"),
             QStringLiteral(R"({"servico": "CTeStatusServicoV4", "cStat": 108})"));
    s = webservices::ConsultaSituacaoAutorizador(c.ws);
    EXPECT_FALSE(s.disponivel);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("SEFAZ SP: indisponível (108 às "))) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.endsWith(QStringLiteral(" – contingência: SVC-RS")));
    EXPECT_TRUE(s.dica.endsWith(QStringLiteral("altere a forma de emissão da empresa para SVC-RS nos parâmetros.")));

    // With queda the service gives no answer, so the state becomes "sem resposta" and the hint
    // speaks of the connection.
    Controle(simulador.controle(), QStringLiteral("/forcar"),
             QStringLiteral(R"({"servico": "CTeStatusServicoV4", "queda": true})"));
    s = webservices::ConsultaSituacaoAutorizador(c.ws);
    EXPECT_FALSE(s.disponivel);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("SEFAZ SP: sem resposta ("))) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.endsWith(QStringLiteral(" – contingência: SVC-RS")));
    EXPECT_TRUE(s.dica.startsWith(QStringLiteral("A conexão com "))) << s.dica.toStdString();

    // MG's contingency authorizer is SVC-SP, unlike SP's SVC-RS shown above.
    EXPECT_EQ(webservices::AutorizadorContingencia(QStringLiteral("MG")), QStringLiteral("SVC-SP"));
}

}  // namespace
}  // namespace tarvo::teste
