/*
 * Tests TDFeSSL on its own: where it loads the certificate from and the messages it raises, when a
 * change unloads it, which libraries it refuses, hashing and HMAC, RSA signatures over data
 * compared with openssl, and XML signing checked by xmlsec and by the official event schema.
 * Certificates are loaded lazily, so reading a certificate field loads them when nothing is loaded
 * yet.
 */
#include "Pki.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/TDFeSSL.h"
#include "support/Ambiente.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

// Selects a test PKCS#12 file by base name, each using the shared password.
void UsaPfx(TDFeSSL& ssl, const QString& nome)
{
    ssl.setArquivoPFX(ArquivoPki(nome + QStringLiteral(".pfx")));
    ssl.setSenha(senhaPfx());
}

TEST(TDFeSSL, FontesDoCertificadoEMensagens)
{
    TDFeSSL ssl;
    // With no data, file, URL or serial set, loading fails before anything is read.
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    ssl.setArquivoPFX(QStringLiteral("/nao/existe.pfx"));
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("Arquivo: /nao/existe.pfx não encontrado"));

    // PKCS#12 data comes before the file.
    ssl.setDadosPFX(LerArquivoTeste(ArquivoPki(QStringLiteral("alfanumerica.pfx"))));
    ssl.setSenha(QStringLiteral("errada"));
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    // A failed load leaves the component unloaded, so the next access tries again.
    EXPECT_FALSE(ssl.CertificadoCarregado());
    ssl.setSenha(senhaPfx());
    // Setting the right password lets this read load the certificate on demand.
    EXPECT_EQ(ssl.GetCertCNPJ(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(ssl.GetCertRazaoSocial(), QStringLiteral("TRANSPORTES ALFA LTDA"));
    EXPECT_EQ(ssl.GetCertCertificadora(), QStringLiteral("AC TARVO TESTE"));
    EXPECT_EQ(ssl.GetCertTipo(), TSSLTipoCertificado::tpcA1);
    // A value that is not 14 characters long is not compared at all, so this formatted, shorter
    // CNPJ passes.
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(QStringLiteral("12.ABC.345/0001")));  // not 14 characters
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(QStringLiteral("12ABC34501DE35")));
    // A 14-character CNPJ different from the certificate's one fails with this message.
    EXPECT_EQ(MensagemDe([&] { ssl.ValidarCNPJCertificado(QStringLiteral("11222333000181")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

TEST(TDFeSSL, CertificadoBaixadoDeUmEndereco)
{
    // Runs Python's http.server over the PKI folder on port 0, so the system picks a free port
    // that porta() then reports.
    ServidorLocal servidor({QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), pastaPki(),
                            QStringLiteral("0")});
    ASSERT_NE(servidor.porta(), 0);
    const QString endereco = QStringLiteral("http://127.0.0.1:%1/").arg(servidor.porta());
    TDFeSSL ssl;
    // The certificate is downloaded from this URL and then opened with the password.
    ssl.setURLPFX(endereco + QStringLiteral("filial.pfx"));
    ssl.setSenha(senhaPfx());
    EXPECT_EQ(ssl.GetCertCNPJ(), QStringLiteral("11222333000262"));
    ssl.setURLPFX(endereco + QStringLiteral("nenhum.pfx"));
    // A missing file on the server fails the load with a message that starts with the download
    // prefix and the URL.
    EXPECT_TRUE(MensagemDe([&] {
                    ssl.CarregarCertificado();
                }).startsWith(QStringLiteral("Erro ao baixar o certificado de ") + endereco));
}

TEST(TDFeSSL, AlterarOCertificadoDescarrega)
{
    TDFeSSL ssl;
    UsaPfx(ssl, QStringLiteral("empresa"));
    EXPECT_EQ(ssl.GetCertCNPJ(), QStringLiteral("11222333000181"));
    // Setting the same password again keeps the loaded certificate.
    ssl.setSenha(senhaPfx());
    EXPECT_TRUE(ssl.CertificadoCarregado());
    // Another file is read afresh, never the data of the previous one.
    ssl.setArquivoPFX(ArquivoPki(QStringLiteral("filial.pfx")));
    // Changing the file unloads at once, even before the next read.
    EXPECT_FALSE(ssl.CertificadoCarregado());
    EXPECT_EQ(ssl.GetCertCNPJ(), QStringLiteral("11222333000262"));
    // A different password also unloads the certificate.
    ssl.setSenha(QStringLiteral("outra"));
    EXPECT_FALSE(ssl.CertificadoCarregado());
    ssl.setSenha(senhaPfx());
    // Switching the crypto library unloads too; the next read reloads with OpenSSL.
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_FALSE(ssl.CertificadoCarregado());
    // Reading the expiry loads the certificate again, and the test certificate expires within 400
    // days.
    EXPECT_LT(ssl.GetCertDataVenc(), QDateTime::currentDateTimeUtc().addDays(400));
}

TEST(TDFeSSL, BibliotecasNaoIncluidasSaoRecusadas)
{
    TDFeSSL ssl;
    // Each unsupported choice fails, and the three getters below show the defaults were kept after
    // the failures.
    EXPECT_EQ(MensagemDe([&] { ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec); }),
              QStringLiteral("Suporte a XMLSec não incluído nesta versão"));
    EXPECT_EQ(MensagemDe([&] { ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsMsXml); }),
              QStringLiteral("Suporte a MSXML não incluído nesta versão"));
    EXPECT_FALSE(MensagemDe([&] { ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsMsXmlCapicom); }).isEmpty());
    EXPECT_FALSE(MensagemDe([&] { ssl.setSSLCryptLib(TSSLCryptLib::cryCapicom); }).isEmpty());
    EXPECT_FALSE(MensagemDe([&] { ssl.setSSLHttpLib(TSSLHttpLib::httpWinINet); }).isEmpty());
    EXPECT_FALSE(MensagemDe([&] { ssl.setSSLHttpLib(TSSLHttpLib::httpIndy); }).isEmpty());
    EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpWinHttp);

    UsaPfx(ssl, QStringLiteral("empresa"));
    // Without a crypto library, loading fails even with a valid PFX and password.
    ssl.setSSLCryptLib(TSSLCryptLib::cryNone);
    EXPECT_FALSE(MensagemDe([&] { ssl.CarregarCertificado(); }).isEmpty());
    ssl.setSSLHttpLib(TSSLHttpLib::httpNone);
    // Without an HTTP library, sending fails.
    EXPECT_FALSE(MensagemDe([&] { ssl.Enviar({}, QStringLiteral("https://localhost:1/")); }).isEmpty());
}

TEST(TDFeSSL, CalcHashEHmac)
{
    TDFeSSL ssl;
    const QByteArray abc("abc");
    // Hex output is uppercase; binary output is raw bytes, so toHex gives lowercase.
    EXPECT_EQ(ssl.CalcHash(abc, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl.CalcHash(abc, TSSLDgst::dgstSHA256, TSSLHashOutput::outBase64),
              QByteArray("ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="));
    EXPECT_EQ(ssl.CalcHash(abc, TSSLDgst::dgstMD5, TSSLHashOutput::outBinary).toHex(),
              QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    // ValidarHash recomputes the digest of the data and compares it with the given raw bytes:
    // "abd" fails against the digest of "abc".
    EXPECT_TRUE(
        ssl.ValidarHash(abc, TSSLDgst::dgstSHA1, ssl.CalcHash(abc, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary)));
    EXPECT_FALSE(
        ssl.ValidarHash("abd", TSSLDgst::dgstSHA1, ssl.CalcHash(abc, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary)));
    // HMAC takes the message, then the key, then the digest and the output form.
    EXPECT_EQ(ssl.CalcHMAC("The quick brown fox jumps over the lazy dog", "key", TSSLDgst::dgstSHA256,
                           TSSLHashOutput::outHexa),
              QByteArray("F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8"));

    // The stream overload refuses a null device and a device with no bytes, each with its own
    // message.
    EXPECT_EQ(MensagemDe([&] { ssl.CalcHash(nullptr, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa); }),
              QStringLiteral("Stream inválido"));
    QBuffer vazio;
    vazio.open(QIODevice::ReadOnly);
    EXPECT_EQ(MensagemDe([&] { ssl.CalcHash(&vazio, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa); }),
              QStringLiteral("Stream vazio"));
    // MD4 is refused.
    EXPECT_FALSE(MensagemDe([&] { ssl.CalcHash(abc, TSSLDgst::dgstMD4, TSSLHashOutput::outHexa); }).isEmpty());
}

// The signed hash (the QR code of contingency documents) equals openssl's RSA signature.
TEST(TDFeSSL, HashAssinadoIgualAoDoOpenssl)
{
    TDFeSSL ssl;
    UsaPfx(ssl, QStringLiteral("empresa"));
    // The data is written to a file so that openssl and CalcHashArquivo sign the very same bytes.
    const QByteArray chave("35200111222333000181570010000000011000000010");
    QTemporaryDir pasta;
    QFile dados(pasta.filePath(QStringLiteral("chave.txt")));
    ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
    dados.write(chave);
    dados.close();
    const QString assinatura = pasta.filePath(QStringLiteral("chave.sig"));
    // openssl signs the SHA-1 digest with the company's private key and writes the raw signature
    // to chave.sig.
    const ResultadoProcesso r =
        Openssl({"dgst", "-sha1", "-sign", ArquivoPki("empresa.key"), "-out", assinatura, dados.fileName()});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();

    // The last argument true signs the digest with the certificate's key instead of returning the
    // bare digest; PKCS#1 v1.5 RSA gives the same bytes on every run, so they can be compared with
    // openssl's.
    const QByteArray nossa = ssl.CalcHashArquivo(dados.fileName(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true);
    EXPECT_EQ(nossa, LerArquivoTeste(assinatura).toBase64());
    // Verification with true checks the signature against the certificate, so one extra byte of
    // data makes it fail.
    EXPECT_TRUE(ssl.ValidarHash(chave, TSSLDgst::dgstSHA1, QByteArray::fromBase64(nossa), true));
    EXPECT_FALSE(ssl.ValidarHash(chave + "0", TSSLDgst::dgstSHA1, QByteArray::fromBase64(nossa), true));
}

TEST(TDFeSSL, AssinarPeloComponente)
{
    const QString xml = QStringLiteral(
        "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe1\" "
        "versao=\"4.00\"><ide/></infCte></CTe>");
    TDFeSSL ssl;
    UsaPfx(ssl, QStringLiteral("empresa"));
    // Signs the infCte element inside the CTe root.
    const QString assinado = ssl.Assinar(xml, QStringLiteral("CTe"), QStringLiteral("infCte"));
    EXPECT_EQ(VerificaComXmlsec(assinado, QStringLiteral("infCte")).codigo, 0);

    // A public certificate verifies but cannot sign.
    TDFeSSL publico;
    // Loads only the public part, taken from the DER base64 of the signing component.
    publico.CarregarCertificadoPublico(ssl.GetDadosCertificado().DER64base);
    EXPECT_EQ(publico.GetCertCNPJ(), QStringLiteral("11222333000181"));
    QString mensagem;
    // Signature checking needs only the public key, so this works where signing below does not.
    EXPECT_TRUE(publico.VerificarAssinatura(assinado, mensagem, QStringLiteral("CTe"), QStringLiteral("infCte")))
        << mensagem.toStdString();
    EXPECT_EQ(MensagemDe([&] { publico.Assinar(xml, QStringLiteral("CTe"), QStringLiteral("infCte")); }),
              QStringLiteral("Certificado Digital não Carregado!"));

    // A handler that changes the text takes the place of signing.
    publico.AntesDeAssinar = [](QString& texto, const QString& documento, const QString& assinadoEm) {
        texto = documento + u'/' + assinadoEm;
    };
    EXPECT_EQ(publico.Assinar(xml, QStringLiteral("CTe"), QStringLiteral("infCte")), QStringLiteral("CTe/infCte"));
    // A handler that leaves the text alone does not stop the normal signing.
    ssl.AntesDeAssinar = [](QString&, const QString&, const QString&) {};
    EXPECT_TRUE(
        ssl.Assinar(xml, QStringLiteral("CTe"), QStringLiteral("infCte")).contains(QStringLiteral("<Signature")));
}

// A cancellation by a company with an alphanumeric CNPJ, signed with its certificate:
// the root check passes and the signed event conforms to the official schema.
TEST(TDFeSSL, EventoDeCnpjAlfanumericoAssinadoConformeOSchema)
{
    // 43 characters, completed with the check digit and then checked as a valid key.
    const QString chave43 = QStringLiteral("35260712ABC34501DE3557001000000123100001231");
    const QString chave = chave43 + QString::number(documento::DigitoChaveAcesso(chave43));
    ASSERT_TRUE(documento::ChaveAcessoValida(chave));
    const QString evento =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
            "<infEvento Id=\"ID110111%2\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12ABC34501DE35</CNPJ>"
            "<chCTe>%1</chCTe><dhEvento>2026-07-15T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
            "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe>"
            "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
            "<xJust>Documento emitido com erro de digitacao</xJust></evCancCTe></detEvento></infEvento>"
            "</eventoCTe>")
            .arg(chave, chave + QStringLiteral("001"));
    // The official CT-e 4.00 event schema, read from the reference data folder.
    const QString schema = QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400/eventoCTe_v4.00.xsd"));
    TDFeSSL ssl;
    UsaPfx(ssl, QStringLiteral("alfanumerica"));
    QString mensagem;
    // The schema rejects the unsigned event, and the message says why.
    EXPECT_FALSE(ssl.Validar(evento, schema, mensagem));  // the signature is required
    EXPECT_FALSE(mensagem.isEmpty());

    // The event's CNPJ equals the certificate's, so this must not throw.
    ssl.ValidarCNPJCertificado(QStringLiteral("12ABC34501DE35"));
    const QString assinado = ssl.Assinar(evento, QStringLiteral("eventoCTe"), QStringLiteral("infEvento"));
    // Once signed, the event passes the schema, and xmlsec below verifies the signature on its
    // own.
    EXPECT_TRUE(ssl.Validar(assinado, schema, mensagem)) << mensagem.toStdString();
    const ResultadoProcesso xmlsec = VerificaComXmlsec(assinado, QStringLiteral("infEvento"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

}  // namespace
}  // namespace tarvo::teste
