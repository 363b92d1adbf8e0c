/*
 * Checks the CT-e writer and its helpers: the numeric code derived from series and number, the
 * 44-character access key, when cCT is generated or kept, signing with the supplementary QR block,
 * the cteProc wrapper, time-zone offsets, validation messages, the technician hash, indented
 * output and the CNPJ/CPF choice. The Escritor fixture gives each test a component set up by
 * teste::ConfiguraComponente in its own temporary home, with a road CT-e filled in as the first
 * document. Each test calls GerarXML, Assinar or Validar on that document. It then inspects the
 * text produced, the fields written back into the document, or the exception raised.
 */
#include "DocumentosExemplo.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/EscritorCTe.h"
#include "Pki.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

// Folder of the CT-e 4.00 schemas under the reference data. Only the processed-wrapper test
// validates against it directly.
QString pastaSchemas()
{
    return QDir(teste::pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400"));
}

// home is declared before fisc, and members are built in declaration order. So the temporary
// folder exists when its path is handed to the component. Each test gets a fresh folder, so
// nothing written by one test is seen by another.
class Escritor : public ::testing::Test {
protected:
    void SetUp() override
    {
        teste::ConfiguraComponente(fisc);
        teste::PreencheCTeRodoviario(doc().CTe);
    }
    // Returns the first document, adding one only when the collection is empty. Repeated calls
    // therefore reach the same item, and the call in SetUp is the one that creates it.
    Conhecimento& doc() { return fisc.Conhecimentos.Count() ? fisc.Conhecimentos[0] : fisc.Conhecimentos.Add(); }
    QTemporaryDir home;
    TFiscCTe fisc{home.path()};
};

}  // namespace

// The code is series followed by number, plus one mod-11 digit, weighted 2, 3, 4… from the right.
// Traced for the preview: "9999999" gives 9×(2+3+…+8) = 315, 315 % 11 = 7, and 11 − 7 = 4.
TEST(ChaveCTe, CodigoNumericoDaNumeracao)
{
    // "1123" -> 3*2+2*3+1*4+1*5 = 21, 21 % 11 = 10 -> 1
    EXPECT_EQ(CodigoNumericoDaNumeracao(1, 123), 11231);
    // the unnumbered preview: series 999, number 9999
    EXPECT_EQ(CodigoNumericoDaNumeracao(999, 9999), 99999994);
    // "157" -> 7*2+5*3+1*4 = 33, remainder 0 -> 0
    EXPECT_EQ(CodigoNumericoDaNumeracao(1, 57), 1570);
    // "123456789" -> 202 % 11 = 4 -> 7; "1234567897" is longer than the key's eight
    // positions: the last eight digits
    EXPECT_EQ(CodigoNumericoDaNumeracao(12, 3456789), 34567897);
}

// Each key is built for UF 35, July 2026, model 57, series 1, number 123, emission type 1. The
// first expected key splits as 35|2607|11222333000181|57|001|000000123|1|00011231|8. Punctuation
// in the issuer is dropped, so the formatted and bare CNPJ give the same digits. Cases with a null
// key check only the length and the check digit.
TEST(ChaveCTe, Montagem)
{
    const QDateTime julho(QDate(2026, 7, 10), QTime(14, 30));
    struct Caso {
        QString emitente;
        int cCT;
        const char* chave;
    };
    const Caso casos[] = {
        {QStringLiteral("11.222.333/0001-81"), 11231, "35260711222333000181570010000001231000112318"},
        // remainders 0 and 1 both give the digit 0
        {QStringLiteral("11222333000181"), 11235, "35260711222333000181570010000001231000112350"},
        {QStringLiteral("11222333000181"), 11244, "35260711222333000181570010000001231000112440"},
        // a CPF issuer, left-padded to 14
        {QStringLiteral("123.456.789-09"), 11231, nullptr},
        // an alphanumeric CNPJ keeps its letters in positions 7-20
        {QStringLiteral("12.abc.345/01de-35"), 11231, nullptr},
    };
    for (const Caso& c : casos) {
        const QString chave = MontaChave(35, julho, c.emitente, 57, 1, 123, 1, c.cCT);
        SCOPED_TRACE(chave.toStdString());
        EXPECT_EQ(chave.size(), 44);
        EXPECT_TRUE(documento::ChaveAcessoValida(chave));
        if (c.chave) {
            EXPECT_EQ(chave, QLatin1String(c.chave));
        }
    }
    // Positions 6 to 19 hold the issuer. The eleven CPF digits are preceded by three zeros.
    EXPECT_EQ(MontaChave(35, julho, QStringLiteral("12345678909"), 57, 1, 123, 1, 1).mid(6, 14), "00012345678909");
    // Lowercase letters of an alphanumeric CNPJ come out uppercased in the key.
    EXPECT_EQ(MontaChave(35, julho, QStringLiteral("12abc34501de35"), 57, 1, 123, 1, 1).mid(6, 14), "12ABC34501DE35");
}

// cCT 0 and −1 alternate, and both make GerarXML generate a code. The loop runs 200 times, so many
// generated values pass CodigoNumericoValido. The key holds cCT at positions 35–42 (2+4+14+2+3+9+1
// = 35) and cDV as its last character.
TEST_F(Escritor, CodigoNumericoGeradoOuMantido)
{
    for (int i = 0; i < 200; ++i) {
        doc().CTe.ide.cCT = i % 2 ? 0 : -1;
        doc().CTe.ide.nCT = 12345678;
        doc().GerarXML();
        const TIde& ide = doc().CTe.ide;
        ASSERT_TRUE(CodigoNumericoValido(ide.cCT, ide.nCT)) << ide.cCT;
        ASSERT_EQ(doc().NumID().mid(35, 8).toInt(), ide.cCT);
        ASSERT_EQ(doc().NumID().right(1).toInt(), ide.cDV);
    }
    // only generated codes are filtered: an explicit forbidden one stays
    doc().CTe.ide.cCT = 12345678;
    doc().GerarXML();
    EXPECT_EQ(doc().CTe.ide.cCT, 12345678);
    EXPECT_TRUE(doc().XMLOriginal().contains(QStringLiteral("<cCT>12345678</cCT>")));
    // A negative value other than the generation markers is not regenerated. It is written as
    // eight zeros.
    doc().CTe.ide.cCT = -5;
    doc().GerarXML();
    EXPECT_TRUE(doc().XMLOriginal().contains(QStringLiteral("<cCT>00000000</cCT>")));
}

// GerarXML alone never adds a Signature, and Assinado stays false until Assinar runs.
TEST_F(Escritor, AssinaturaSoQuandoAssinadoEQRCodeAntes)
{
    const QString semAssinatura = doc().GerarXML();
    EXPECT_FALSE(semAssinatura.contains(QStringLiteral("<Signature")));
    EXPECT_FALSE(doc().Assinado());

    // The GeradorQRCode hook supplies the whole QR text. mid(3) drops the "CTe" prefix of the Id,
    // leaving the key.
    fisc.GeradorQRCode = [](const TCTe& c) {
        return QStringLiteral("https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=%1&tpAmb=2").arg(c.infCTe.Id.mid(3));
    };
    doc().Assinar();
    const QString assinado = doc().XMLAssinado();
    // infCTeSupl must come before Signature in the signed text. Both offsets are positive, with
    // the signature after the QR block.
    const qsizetype supl = assinado.indexOf(QStringLiteral("<infCTeSupl><qrCodCTe><![CDATA[https://"));
    const qsizetype assinatura =
        assinado.indexOf(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    ASSERT_GT(supl, 0);
    EXPECT_GT(assinatura, supl);
    EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"#CTe") + doc().NumID() + u'"'));
    EXPECT_EQ(doc().CTe.signature.URI, QStringLiteral("#CTe") + doc().NumID());
    EXPECT_FALSE(doc().CTe.signature.X509Certificate.isEmpty());
    // After signing, the original XML and the signed XML are the same text.
    EXPECT_EQ(doc().XMLAssinado(), doc().XMLOriginal());
    EXPECT_NO_THROW(doc().Validar()) << doc().ErroValidacaoCompleto.toStdString();
    const teste::ResultadoProcesso xmlsec = teste::VerificaComXmlsec(assinado, QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();

    // signing with the certificate of another company stops before anything is signed
    TFiscCTe outra(home.path());
    teste::ConfiguraComponente(outra, QStringLiteral("outra.pfx"));
    Conhecimento& alheio = outra.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(alheio.CTe);
    EXPECT_THROW(alheio.Assinar(), EFiscException);
    EXPECT_FALSE(alheio.Assinado());
}

// Once procCTe is filled, GerarXML wraps the signed CTe in cteProc and appends protCTe. With cStat
// 100, Confirmado becomes true.
TEST_F(Escritor, ProtocoloFazOWrapperProcessado)
{
    doc().Assinar();
    const QString documento = doc().XMLAssinado();
    // Before the protocol is set, the signed text starts with a bare CTe root right after the XML
    // declaration.
    EXPECT_TRUE(documento.contains(QStringLiteral("?><CTe xmlns=")));

    TProcCTe& p = doc().CTe.procCTe;
    p.tpAmb = TFiscTipoAmbiente::taHomologacao;
    p.verAplic = QStringLiteral("SVRS202607");
    p.chCTe = doc().NumID();
    p.dhRecbto = QDateTime(QDate(2026, 7, 10), QTime(14, 31, 5));
    p.nProt = QStringLiteral("135260000012345");
    p.digVal = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso do CT-e");
    const QString processado = doc().GerarXML();
    EXPECT_TRUE(processado.contains(
        QStringLiteral("?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe>")));
    EXPECT_TRUE(processado.contains(QStringLiteral("</CTe><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>")));
    EXPECT_TRUE(processado.contains(QStringLiteral("<dhRecbto>2026-07-10T14:31:05-03:00</dhRecbto>")));
    EXPECT_TRUE(doc().Confirmado());
    const xml::ValidadorSchema validador(pastaSchemas());
    QString erro;
    EXPECT_TRUE(validador.Validar(processado.toUtf8(), QStringLiteral("procCTe_v4.00.xsd"), erro))
        << erro.toStdString();
    EXPECT_NO_THROW(doc().Validar()) << doc().ErroValidacaoCompleto.toStdString();
}

// In tzPCN mode, the offset depends only on the UF. The five listed UFs give −04:00, AC gives
// −05:00, and the rest, empty included, give −03:00. Manual mode returns its configured text
// whatever the UF. A default configuration falls back to the system zone.
TEST(Fuso, OffsetPorModo)
{
    const QDateTime quando(QDate(2026, 7, 10), QTime(12, 0));
    TTimeZoneConf pcn{TTimeZoneModoDeteccao::tzPCN, {}};
    struct Caso {
        const char* uf;
        const char* offset;
    };
    const Caso casos[] = {{"SP", "-03:00"}, {"AM", "-04:00"}, {"MT", "-04:00"}, {"MS", "-04:00"}, {"RO", "-04:00"},
                          {"RR", "-04:00"}, {"AC", "-05:00"}, {"DF", "-03:00"}, {"", "-03:00"}};
    for (const Caso& c : casos)
        EXPECT_EQ(OffsetFuso(pcn, QLatin1String(c.uf), quando), QLatin1String(c.offset)) << c.uf;
    EXPECT_EQ(OffsetFuso({TTimeZoneModoDeteccao::tzManual, QStringLiteral("-02:00")}, QStringLiteral("SP"), quando),
              "-02:00");
    // The "±HH:MM" text is turned into seconds to compare with the system zone. For example,
    // "-03:00" gives (3×3600 + 0)×(−1) = −10800.
    const int segundos = QTimeZone::systemTimeZone().offsetFromUtc(quando);
    const QString sistema = OffsetFuso({}, QStringLiteral("AC"), quando);
    EXPECT_EQ((sistema.mid(1, 2).toInt() * 3600 + sistema.mid(4, 2).toInt() * 60) * (sistema.startsWith(u'-') ? -1 : 1),
              segundos);
}

// cUF 13 keeps the local time 14:30 but changes the written offset to −04:00.
TEST_F(Escritor, DhEmiLevaOOffsetDaUFDoDocumento)
{
    doc().CTe.ide.cUF = 13;  // AM
    EXPECT_TRUE(doc().GerarXML().contains(QStringLiteral("<dhEmi>2026-07-10T14:30:00-04:00</dhEmi>")));
}

TEST_F(Escritor, QRCodeNormalEEmContingenciaEPEC)
{
    // The UrlQRCode hook receives the document's cUF and environment, asserted inside the lambda.
    // The writer appends ?chCTe=<key>&tpAmb=2 to the URL it returns.
    fisc.UrlQRCode = [](int cUF, TFiscTipoAmbiente ambiente) {
        EXPECT_EQ(cUF, 35);
        EXPECT_EQ(ambiente, TFiscTipoAmbiente::taHomologacao);
        return QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode");
    };
    doc().Assinar();
    EXPECT_EQ(doc().CTe.infCTeSupl.qrCodCTe,
              QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=") + doc().NumID() +
                  QStringLiteral("&tpAmb=2"));

    // In EPEC emission the QR text also carries &sign= followed by the Base64 signature.
    doc().CTe.ide.tpEmis = TFiscTipoEmissao::teDPEC;
    doc().Assinar();
    const QString qr = doc().CTe.infCTeSupl.qrCodCTe;
    const qsizetype sign = qr.indexOf(QStringLiteral("&sign="));
    ASSERT_GT(sign, 0);
    // "&tpAmb=2" is 8 characters long, so the 44-character key ends 8 characters before "&sign=".
    EXPECT_EQ(qr.mid(sign - 8 - 44, 44), doc().NumID());
    const QByteArray assinatura = QByteArray::fromBase64(qr.mid(sign + 6).toLatin1());
    // The decoded bytes must verify as a SHA-1 signature over the key's UTF-8 bytes, made with the
    // component's certificate.
    EXPECT_TRUE(fisc.SSL.ValidarHash(doc().NumID().toUtf8(), TSSLDgst::dgstSHA1, assinatura, true));
    EXPECT_NO_THROW(doc().Validar()) << doc().ErroValidacaoCompleto.toStdString();
    const teste::ResultadoProcesso xmlsec = teste::VerificaComXmlsec(doc().XMLAssinado(), QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

// An RNTRC of "123" fails the modal's validation. ErroValidacao opens with the modal header and
// the offending value, and ErroValidacaoCompleto also carries the field writer's alert. By default
// the exception message is the complete text.
TEST_F(Escritor, MensagensDeValidacao)
{
    doc().CTe.infCTeNorm.rodo.RNTRC = QStringLiteral("123");
    doc().Assinar();
    try {
        doc().Validar();
        FAIL();
    } catch (const EFiscCTeException& e) {
        EXPECT_TRUE(
            doc().ErroValidacao.startsWith(QStringLiteral("Falha na validação do Modal do Conhecimento: 123\r\n")));
        EXPECT_TRUE(doc().ErroValidacao.contains(QStringLiteral("RNTRC"))) << "alert of the field writer";
        EXPECT_TRUE(doc().ErroValidacaoCompleto.contains(QStringLiteral("RNTRC")));
        EXPECT_EQ(e.mensagem(), doc().ErroValidacaoCompleto);
    }
    // With schema errors hidden, the exception carries the short message instead.
    fisc.Configuracoes.Geral.ExibirErroSchema = false;
    try {
        doc().Validar();
        FAIL();
    } catch (const EFiscCTeException& e) {
        EXPECT_EQ(e.mensagem(), doc().ErroValidacao);
    }
    // no schema folder: the message says so, without the document's data
    const QString semSchemas = home.filePath(QStringLiteral("SchemasCTe"));
    fisc.Configuracoes.Arquivos.PathSchemas = semSchemas;
    try {
        doc().Validar();
        FAIL();
    } catch (const EFiscCTeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + semSchemas);
    }
    // a document of another model than the one expected
    Conhecimento& os = fisc.Conhecimentos.Add();
    // A CTeOS root, when the configured model is CTe, fails before any schema check.
    os.setXMLOriginal(QStringLiteral("<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\"/>"));
    EXPECT_THROW(os.Validar(), EFiscCTeException);
    EXPECT_TRUE(os.ErroValidacaoCompleto.endsWith(QStringLiteral("CTe não encontrada no XML")));
}

TEST_F(Escritor, HashDoResponsavelTecnico)
{
    doc().CTe.infRespTec = {QStringLiteral("11222333000181"),
                            QStringLiteral("Suporte Tarvo"),
                            QStringLiteral("suporte@tarvo.com.br"),
                            QStringLiteral("1133334444"),
                            0,
                            {}};
    // IdCSRT 1 is written zero-padded as "001".
    fisc.Configuracoes.RespTec.IdCSRT = 1;
    fisc.Configuracoes.RespTec.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    doc().Assinar();
    // SHA-1 of CSRT + key in Base64, computed apart (Python hashlib) for this key
    ASSERT_EQ(doc().NumID(), "35260711222333000181570010000001231000112318");
    const QString hash = QStringLiteral("u1f3dsqyUEWaJ+qWx3tiivukTh8=");
    EXPECT_TRUE(doc().XMLAssinado().contains(QStringLiteral("<idCSRT>001</idCSRT><hashCSRT>") + hash +
                                             QStringLiteral("</hashCSRT></infRespTec>")));
    EXPECT_NO_THROW(doc().Validar()) << doc().ErroValidacaoCompleto.toStdString();
}

// With IdentarXML, elements are indented two spaces per level. The signature still verifies over
// the indented text.
TEST_F(Escritor, XmlIdentadoContinuaValidoEAssinado)
{
    fisc.Configuracoes.Geral.IdentarXML = true;
    const QString gerado = doc().GerarXML();
    EXPECT_TRUE(gerado.contains(QStringLiteral("\n  <infCte Id=\"CTe"))) << gerado.toStdString();
    EXPECT_TRUE(gerado.contains(QStringLiteral("\n      <cUF>35</cUF>")));
    const QString xml = doc().XMLAssinado();
    EXPECT_NO_THROW(doc().Validar()) << doc().ErroValidacaoCompleto.toStdString();
    const teste::ResultadoProcesso xmlsec = teste::VerificaComXmlsec(xml, QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

// %TAGNIVEL% is left literal in the alerts. Alertas is rebuilt on each GerarXML, so an empty
// expectation after a failing case shows alerts do not accumulate. A 14-digit value with a bad
// check digit is still written as CNPJ with an alert. A 9-digit value is left-padded to an
// 11-digit CPF. With cPais 2496 instead of 1058, the number is not written and an empty CNPJ
// element appears.
TEST_F(Escritor, ParCnpjCpfEParteEstrangeira)
{
    fisc.Configuracoes.Geral.setFormatoAlerta(QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%"));
    struct Caso {
        const char* documento;
        int cPais;
        const char* elemento;
        const char* alertas;
    };
    const Caso casos[] = {
        {"99.888.777/0001-00", 1058, "<rem><CNPJ>99888777000100</CNPJ>", ""},
        {"12345678909", 1058, "<rem><CPF>12345678909</CPF>", ""},
        {"99888777000101", 1058, "<rem><CNPJ>99888777000101</CNPJ>",
         "%TAGNIVEL%|#001|CNPJ|CNPJ|Conteúdo inválido [99888777000101]"},
        {"123456789", 1058, "<rem><CPF>00123456789</CPF>",
         "%TAGNIVEL%|#001|CNPJ-CPF|CNPJ/CPF|Conteúdo inválido [123456789]"},
        {"99888777000100", 2496, "<rem><CNPJ/>", ""},
    };
    for (const Caso& c : casos) {
        doc().CTe.rem.CNPJCPF = QString::fromUtf8(c.documento);
        doc().CTe.rem.ender.cPais = c.cPais;
        const QString xml = doc().GerarXML();
        EXPECT_TRUE(xml.contains(QString::fromUtf8(c.elemento))) << c.documento;
        EXPECT_EQ(doc().Alertas.toStdString(), c.alertas) << c.documento;
    }
}
