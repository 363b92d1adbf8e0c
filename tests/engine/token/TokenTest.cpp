/*
 * Tests the company certificate on a PKCS#11 token: listing it as A3, signing a CT-e and
 * authorizing it at the SEFAZ simulator with the token's key, and how the PIN is asked for,
 * refused and blocked. A simulated card module, pointed at the real module through environment
 * variables, adds a PIN that locks and a device that can be taken out. The tests also check the
 * message given when the token is empty or holds only another company's certificate.
 */
#include "ApoioWebServices.h"
#include "Pki.h"
#include "TokenTeste.h"

#include "engine/seguranca/DispositivoPkcs11.h"
#include "engine/seguranca/TDFeSSL.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using namespace seguranca::mensagens_dispositivo;

// Points a security component at the token's certificate of the company.
void UsaToken(TDFeSSL& ssl, const QString& senha = QLatin1String(TokenTeste::kPin))
{
    // The smart card location together with the module path makes the serial be looked up on the
    // token, not in a file or the store.
    ssl.setStoreLocation(TSSLStoreLocation::slSmartCard);
    ssl.setModuloPkcs11(TokenTeste::Modulo());
    ssl.setNumeroSerie(SeriePki(QStringLiteral("empresa")));
    // An empty PIN makes the component ask PedirPin, when set, as the PIN tests below rely on.
    ssl.setSenha(senha);
}

// The CT-e component of the web-service tests, its certificate on the token.
void UsaToken(ComponenteCTe& c)
{
    TCertificadosConf& certificados = c.fisc.Configuracoes.Certificados;
    // The file is cleared so the configuration does not load a PFX instead of the token.
    certificados.setArquivoPFX({});
    certificados.setSenha(QLatin1String(TokenTeste::kPin));
    certificados.setNumeroSerie(SeriePki(QStringLiteral("empresa")));
    c.fisc.SSL.setStoreLocation(TSSLStoreLocation::slSmartCard);
    c.fisc.SSL.setModuloPkcs11(TokenTeste::Modulo());
}

bool AssinaturaConfere(TDFeSSL& ssl)
{
    const QByteArray assinatura =
        ssl.CalcHash(QByteArrayLiteral("conteudo"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
    return ssl.ValidarHash(QByteArrayLiteral("conteudo"), TSSLDgst::dgstSHA256, assinatura, true);
}

class Token : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(token_.erro().isEmpty()) << token_.erro().toStdString(); }

    TokenTeste token_;
};

TEST_F(Token, ListaOCertificadoDaEmpresaComoA3)
{
    TDFeSSL ssl;
    ssl.setStoreLocation(TSSLStoreLocation::slSmartCard);
    ssl.setModuloPkcs11(TokenTeste::Modulo());
    // Without a serial, the component still lists what the token holds.
    const ListaCertificados lista = ssl.LerCertificadosStore();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].NumeroSerie, SeriePki(QStringLiteral("empresa")));
    EXPECT_EQ(lista[0].CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(lista[0].Tipo, TSSLTipoCertificado::tpcA3);
}

TEST_F(Token, CTeAssinadoNoTokenPassaNoSchemaENoXmlsec)
{
    ComponenteCTe c;
    UsaToken(c);
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    // Signing and then validating the schema run through the CT-e component, with the key on the
    // token.
    c.fisc.Conhecimentos.Assinar();
    c.fisc.Conhecimentos.Validar();
    EXPECT_EQ(c.fisc.SSL.GetCertTipo(), TSSLTipoCertificado::tpcA3);
    const ResultadoProcesso xmlsec = VerificaComXmlsec(doc.XMLAssinado(), QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

TEST_F(Token, AutorizacaoNoSimuladorComAChaveDoTokenNoTls)
{
    // The services file comes from the simulator fixture and must exist before anything is sent.
    ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
    ComponenteCTe c(ServicosSimulador());
    UsaToken(c);
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    // Sends batch 1, synchronously, with the token's key also used for the TLS client certificate.
    // A false return carries the reason in xMotivo.
    ASSERT_TRUE(c.ws.Enviar(1, false, true)) << c.ws.WebServices.Enviar.xMotivo.toStdString();
    // cStat 100 marks the CT-e as authorized, and the document becomes confirmed.
    EXPECT_EQ(c.ws.WebServices.Enviar.cStat, 100);
    EXPECT_TRUE(doc.Confirmado());
}

TEST_F(Token, PinErradoAvisaEPedeDeNovoUmaVezPorProcesso)
{
    QStringList avisos;
    // The first request gets a wrong PIN and every later one the right PIN, while every warning
    // passed in is recorded.
    const auto pedido = [&avisos](const QString& aviso) {
        avisos << aviso;
        return avisos.size() == 1 ? QStringLiteral("0000") : QString::fromLatin1(TokenTeste::kPin);
    };
    TDFeSSL primeiro;
    UsaToken(primeiro, {});
    primeiro.PedirPin = pedido;
    EXPECT_TRUE(AssinaturaConfere(primeiro));
    // A second signature on the same component does not ask again.
    EXPECT_TRUE(AssinaturaConfere(primeiro));
    TDFeSSL segundo;
    UsaToken(segundo, {});
    segundo.PedirPin = pedido;
    // A new component is not asked either: the accepted PIN is kept for the process.
    EXPECT_TRUE(AssinaturaConfere(segundo));
    // Only two requests in all, the first with no warning and the retry with the wrong-PIN
    // warning.
    EXPECT_EQ(avisos, (QStringList{QString(), kPinErrado}));
}

TEST_F(Token, PinRecusadoSemQuemPergunteOuNaoInformado)
{
    TDFeSSL errado;
    UsaToken(errado, QStringLiteral("0000"));
    // A wrong PIN with no PedirPin fails at once.
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(errado); }), kPinErrado);
    TDFeSSL desistiu;
    UsaToken(desistiu, {});
    // A handler that returns an empty PIN means the operator gave up.
    desistiu.PedirPin = [](const QString&) { return QString(); };
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(desistiu); }), kPinNaoInformado);
}

// The token as a card: its PIN locks and it can be taken out.
class CartaoSimulado : public Token {
protected:
    void SetUp() override
    {
        Token::SetUp();
        // The simulated module forwards to the real one, keeps "removed" as a file and counts
        // attempts in another file, both in the token's folder.
        qputenv("TARVO_PKCS11_REAL", TokenTeste::Modulo().toUtf8());
        qputenv("TARVO_PKCS11_REMOVIDO", arquivo("removido").toUtf8());
        qputenv("TARVO_PKCS11_TENTATIVAS", arquivo("tentativas").toUtf8());
    }
    void TearDown() override
    {
        // Unset so the tests that follow, which use the real module, are not affected.
        qunsetenv("TARVO_PKCS11_REAL");
        qunsetenv("TARVO_PKCS11_REMOVIDO");
        qunsetenv("TARVO_PKCS11_TENTATIVAS");
    }
    QString arquivo(const char* nome) const { return QDir(token_.pastaTokens()).filePath(QLatin1String(nome)); }
    void Usa(TDFeSSL& ssl, int& pedidos, const QString& pin = QLatin1String(TokenTeste::kPin))
    {
        UsaToken(ssl, {});
        // The simulated module replaces the real one set by UsaToken; the handler counts every
        // request and always gives the same PIN.
        ssl.setModuloPkcs11(QStringLiteral(TARVO_DISPOSITIVO_SIMULADO));
        ssl.PedirPin = [&pedidos, pin](const QString&) {
            ++pedidos;
            return pin;
        };
    }
    // The file existing means the card is out; its contents do not matter.
    void Retira() { QFile(arquivo("removido")).open(QIODevice::WriteOnly); }
    void Recoloca() { QFile::remove(arquivo("removido")); }
};

TEST_F(CartaoSimulado, PinBloqueadoTemMensagemPropriaENaoPedeMais)
{
    int pedidos = 0;
    TDFeSSL errado;
    Usa(errado, pedidos, QStringLiteral("0000"));
    // Three wrong PINs block the card, with its own message and not the wrong-PIN one.
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(errado); }), kPinBloqueado);
    EXPECT_EQ(pedidos, 3);
    TDFeSSL certo;
    Usa(certo, pedidos);
    // A new component with the right PIN is refused too, without a single request: the block
    // outlives the component.
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(certo); }), kPinBloqueado);
    EXPECT_EQ(pedidos, 3);
}

TEST_F(CartaoSimulado, RetiradoFalhaComMensagemEVoltaSemPedirOPinAoReconectar)
{
    int pedidos = 0;
    TDFeSSL ssl;
    Usa(ssl, pedidos);
    EXPECT_TRUE(AssinaturaConfere(ssl));
    Retira();
    // The first failure after removal says the device was removed, the next ones that there is no
    // device.
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(ssl); }), kDispositivoRemovido);
    EXPECT_EQ(MensagemDe([&] { AssinaturaConfere(ssl); }), kSemDispositivo);
    Recoloca();
    EXPECT_TRUE(AssinaturaConfere(ssl));
    // After the card is put back, signing resumes with the PIN first given, so it was asked only
    // once.
    EXPECT_EQ(pedidos, 1);
}

TEST_F(CartaoSimulado, RetiradoAntesDoEnvioFalhaOEnvioComMensagem)
{
    ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
    ComponenteCTe c(ServicosSimulador());
    UsaToken(c);
    c.fisc.SSL.setModuloPkcs11(QStringLiteral(TARVO_DISPOSITIVO_SIMULADO));
    // Reading the CNPJ loads the certificate while the card is still in.
    EXPECT_EQ(c.fisc.SSL.GetCertCNPJ(), QStringLiteral("11222333000181"));
    Retira();
    // The status request needs the token for TLS, so it fails and the message says the device was
    // removed.
    const QString mensagem = MensagemDe([&] { c.ws.WebServices.StatusServico.Executar(); });
    EXPECT_TRUE(mensagem.contains(kDispositivoRemovido)) << mensagem.toStdString();
}

// One case of a token without the company's certificate: its name, the certificates placed on the
// token, whether the token is initialized, and the message expected.
struct CasoSemCertificado {
    const char* nome;
    QStringList certificados;
    bool inicializado;
    QString mensagem;  // empty: the serial of the company's certificate is not found
};

// GoogleTest prints a failing case by its name instead of its raw bytes.
void PrintTo(const CasoSemCertificado& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class TokenSemCertificadoDaEmpresa : public ::testing::TestWithParam<CasoSemCertificado> {};

TEST_P(TokenSemCertificadoDaEmpresa, DizPorQue)
{
    const TokenTeste token(GetParam().certificados, GetParam().inicializado);
    ASSERT_TRUE(token.erro().isEmpty()) << token.erro().toStdString();
    TDFeSSL ssl;
    UsaToken(ssl);
    // An empty mensagem stands for the not-found message, built with the company serial inside
    // quotes.
    const QString esperada = GetParam().mensagem.isEmpty()
                                 ? QStringLiteral("Certificado Série: \"") + SeriePki(QStringLiteral("empresa")) +
                                       QStringLiteral("\", não encontrado!")
                                 : GetParam().mensagem;
    // Reading the CNPJ forces the load that must fail.
    EXPECT_EQ(MensagemDe([&] { ssl.GetCertCNPJ(); }), esperada);
}

// With no certificate and an uninitialized token no device is found at all, while another
// company's certificate leads to a failed lookup of the serial.
INSTANTIATE_TEST_SUITE_P(Casos, TokenSemCertificadoDaEmpresa,
                         ::testing::Values(CasoSemCertificado{"NenhumToken", {}, false, kSemDispositivo},
                                           CasoSemCertificado{"SoDeOutraEmpresa", {QStringLiteral("outra")}, true, {}}),
                         [](const ::testing::TestParamInfo<CasoSemCertificado>& info) {
                             // Case names become test names, so each nome must be a valid
                             // GoogleTest identifier.
                             return std::string(info.param.nome);
                         });

}  // namespace
}  // namespace tarvo::teste
