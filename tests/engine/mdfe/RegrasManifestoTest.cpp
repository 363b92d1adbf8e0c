/*
 * Checks the manifest rules that need no web service. Covered here are refusals raised before any
 * XML is generated, the vehicle category table and the numeric code kept inside the key. Other
 * tests wrap a protocol in mdfeProc and read it back, verify the contingency QR code signature
 * with openssl, and check the 168-hour deadline, the emission forms allowed for MDF-e,
 * business-rule rejections and the public samples. Each test builds its own TFiscMDFe in a
 * temporary home, and novo supplies a configured component holding one valid road manifest.
 */
#include "ManifestosExemplo.h"

#include "engine/cte/ChaveCTe.h"
#include "engine/mdfe/ValidacaoMDFe.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace tarvo;
using namespace tarvo::mdfe;

namespace {

// Describes one refusal case. ajuste breaks one rule of the valid manifest from novo, and trecho
// must appear in the refusal message. Test names come from the case's index, so nome serves only
// the reader.
struct Recusa {
    const char* nome;
    std::function<void(TMDFe&)> ajuste;
    const char* trecho;  // a piece of the refusal message
};

// Each entry changes a single field group of a manifest that otherwise passes, so the message
// found can only come from the rule that entry breaks.
const Recusa kRecusas[] = {
    {"sem produto predominante", [](TMDFe& m) { m.prodPred = {}; }, "produto predominante (prodPred)"},
    {"CEP da lotacao sem oito digitos", [](TMDFe& m) { m.prodPred.infLocalCarrega.CEP = QStringLiteral("1001000"); },
     "8 dígitos: 1001000"},
    {"CIOT com onze digitos",
     [](TMDFe& m) {
         // This CIOT has 11 digits, and the message asks for exactly 12. The 12-digit CIOT in
         // TabelaManifestosTest is accepted.
         m.rodo.infANTT.infCIOT = {{QStringLiteral("12345678901"), QStringLiteral("99888777000100")}};
     },
     "exatamente 12 dígitos"},
    {"quatro reboques",
     [](TMDFe& m) {
         TVeiculo r;
         r.placa = QStringLiteral("REB1A11");
         // The same vehicle is copied four times. The expected message reports the count of 4
         // against the limit of 3.
         m.rodo.veicReboque = {r, r, r, r};
     },
     "no máximo 3 reboques; informados: 4"},
    {"transportadora sem RNTRC", [](TMDFe& m) { m.rodo.infANTT.RNTRC.clear(); }, "RNTRC do emitente"},
    {"pagamento sem responsavel",
     [](TMDFe& m) {
         // The payment has a component and a PIX key but no CNPJCPF, so only the missing
         // responsible party can be reported.
         TinfPag p;
         p.Comp = {{QStringLiteral("04"), 10, {}}};
         p.infBanc.PIX = QStringLiteral("chave");
         m.rodo.infANTT.infPag = {p};
     },
     "CNPJ ou CPF do responsável pelo pagamento"},
    {"pagamento sem dados bancarios",
     [](TMDFe& m) {
         // The responsible party is given, but the bank data is left empty.
         TinfPag p;
         p.CNPJCPF = QStringLiteral("99888777000100");
         p.Comp = {{QStringLiteral("04"), 10, {}}};
         m.rodo.infANTT.infPag = {p};
     },
     "chave PIX"},
    {"pagamento com banco sem agencia",
     [](TMDFe& m) {
         TinfPag p;
         p.CNPJCPF = QStringLiteral("99888777000100");
         p.Comp = {{QStringLiteral("04"), 10, {}}};
         // The bank code is given without an agency, and the message says the two go together.
         p.infBanc.codBanco = QStringLiteral("001");
         m.rodo.infANTT.infPag = {p};
     },
     "o banco e a agência vão juntos"},
    {"seguro do contratante sem o CNPJ dele", [](TMDFe& m) { m.seg[0].respSeg = TpmdfeRspSeg::rsTomadorServico; },
     "informe o CNPJ ou CPF dele"},
    {"emitente com CNPJ alfanumerico", [](TMDFe& m) { m.emit.CNPJCPF = QStringLiteral("12ABC34501DE35"); },
     "não aceita CNPJ alfanumérico"},
};

class RecusasAntesDeGerar : public ::testing::TestWithParam<Recusa> {};

// Configures the component, adds one manifest to fisc.Manifestos and fills it. The returned
// reference is to that manifest.
TManifesto& novo(TFiscMDFe& fisc)
{
    teste::ConfiguraComponenteMDFe(fisc);
    TManifesto& m = fisc.Manifestos.Add();
    teste::PreencheMDFeRodoviario(m.MDFe);
    return m;
}

}  // namespace

// What the layout cannot carry or the authority always refuses is refused with a clear
// message before any XML exists.
TEST_P(RecusasAntesDeGerar, MensagemClaraESemXml)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    TManifesto& m = novo(fisc);
    // The adjustment is applied after filling, so it overrides the base values.
    GetParam().ajuste(m.MDFe);
    const QString mensagem = teste::MensagemDe([&] { m.GerarXML(); });
    // The refusal message is printed when the expected piece is missing, which shows what was
    // refused instead.
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8(GetParam().trecho))) << mensagem.toStdString();
    // A refused manifest must keep no generated XML.
    EXPECT_TRUE(m.XMLOriginal().isEmpty());
}

// Instances are named by index because the nome strings hold spaces, which gtest does not allow in
// parameter names.
INSTANTIATE_TEST_SUITE_P(MDFe, RecusasAntesDeGerar, ::testing::ValuesIn(kRecusas),
                         [](const ::testing::TestParamInfo<Recusa>& info) { return std::to_string(info.index); });

TEST(CategoriaCombinacaoVeicular, EixosNosCodigosOficiais)
{
    // Axle counts of 0 and 1 have no category. From 2 up the codes skip some values (3 axles gives
    // 04, 5 gives 07), and every count above 11 maps to 14, as 15 shows.
    const std::pair<int, const char*> casos[] = {{0, ""},    {1, ""},    {2, "02"}, {3, "04"}, {4, "06"},
                                                 {5, "07"},  {6, "08"},  {7, "10"}, {8, "11"}, {9, "12"},
                                                 {10, "13"}, {11, "14"}, {15, "14"}};
    for (const auto& [eixos, codigo] : casos)
        EXPECT_EQ(CategoriaCombinacaoVeicular(eixos), QLatin1String(codigo)) << eixos;
    // The reverse lookup turns 07 back into 5 axles. A code not in the table, such as 05, gives 0.
    EXPECT_EQ(EixosDaCategoria(QStringLiteral("07")), 5);
    EXPECT_EQ(EixosDaCategoria(QStringLiteral("05")), 0);
}

// cMDF: a random valid code when absent or equal to the number; a code already stored is
// kept, so that regenerating a manifest rebuilds the same key.
TEST(CodigoNumerico, GeradoValidoEMantido)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    TManifesto& m = novo(fisc);
    // Making cMDF equal to nMDF forces GerarXML to replace it.
    m.MDFe.ide.nMDF = 12345678;
    m.MDFe.ide.cMDF = 12345678;
    m.GerarXML();
    const int codigo = m.MDFe.ide.cMDF;
    EXPECT_NE(codigo, 12345678);
    EXPECT_TRUE(cte::CodigoNumericoValido(codigo, m.MDFe.ide.nMDF));
    // Characters 35 to 42 of the key hold cMDF padded to 8 digits, and the XML carries the same
    // padded value.
    EXPECT_EQ(m.NumID().mid(35, 8), QStringLiteral("%1").arg(codigo, 8, 10, QChar(u'0')));
    EXPECT_TRUE(m.XMLOriginal().contains(QStringLiteral("<cMDF>%1</cMDF>").arg(codigo, 8, 10, QChar(u'0'))));
    const QString chave = m.NumID();
    // The second generation finds a valid cMDF already stored, so it keeps it and the key stays
    // the same.
    m.GerarXML();
    EXPECT_EQ(m.NumID(), chave);
    // Characters 20 and 21 hold the model, 58 for MDF-e.
    EXPECT_EQ(m.NumID().mid(20, 2), QStringLiteral("58"));
    EXPECT_EQ(m.MDFe.infMDFe.Id, QStringLiteral("MDFe") + chave);
}

TEST(Processado, EscritoDentroDeMdfeProcValidoERelidoComOutros)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    TManifesto& m = novo(fisc);
    // Signing produces the key and the DigestValue that the protocol below refers to.
    m.XMLAssinado();
    // The protocol fields in order are homologation environment, application version, key, receipt
    // time, protocol number, digest, cStat 100 and reason. A protocol being present is what makes
    // GerarXML wrap the MDFe in mdfeProc.
    m.MDFe.procMDFe = {TFiscTipoAmbiente::taHomologacao,
                       QStringLiteral("SIM"),
                       m.NumID(),
                       QDateTime(QDate(2026, 12, 1), QTime(10, 5)),
                       QStringLiteral("135260000000001"),
                       m.MDFe.signature.DigestValue,
                       100,
                       QStringLiteral("Autorizado o uso do MDF-e")};
    const QString xml = m.GerarXML();
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                                    "versao=\"3.00\"><MDFe><infMDFe")));
    // Homologation is written as tpAmb 2 in the protocol.
    EXPECT_TRUE(xml.contains(QStringLiteral("</MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb>")));
    EXPECT_NO_THROW(m.Validar()) << m.ErroValidacaoCompleto.toStdString();
    QString erro;
    EXPECT_TRUE(xml::ValidadorSchema(fisc.Configuracoes.Arquivos.PathSchemas)
                    .Validar(xml.toUtf8(), QStringLiteral("procMDFe_v3.00.xsd"), erro))
        << erro.toStdString();
    TManifesto& relido = fisc.Manifestos.Add();
    relido.LerXML(xml);
    EXPECT_EQ(relido.MDFe.procMDFe.nProt, QStringLiteral("135260000000001"));
    // Reading the text back and generating again gives back the same text, protocol included.
    EXPECT_EQ(relido.GerarXML(), xml);

    // A text with a processed manifest followed by a bare one loads both, in order.
    TManifesto& outro = fisc.Manifestos.Add();
    teste::PreencheMDFeRodoviario(outro.MDFe);
    outro.MDFe.ide.nMDF = 99;
    // The processed manifest is followed by a bare signed one, joined into one string.
    const QString ambos = xml + outro.XMLAssinado();
    // The list is cleared first, so the count checked below holds only what the string contains.
    fisc.Manifestos.Clear();
    ASSERT_TRUE(fisc.Manifestos.LoadFromString(ambos));
    ASSERT_EQ(fisc.Manifestos.Count(), 2);
    EXPECT_EQ(fisc.Manifestos.Items(0).MDFe.procMDFe.cStat, 100);
    EXPECT_EQ(fisc.Manifestos.Items(1).MDFe.ide.nMDF, 99);
    // The second manifest has no protocol, so the first one's protocol does not carry over while
    // loading.
    EXPECT_TRUE(fisc.Manifestos.Items(1).MDFe.procMDFe.nProt.isEmpty());
}

// The contingency QR code carries the key signed with the company's certificate: openssl
// verifies it with the certificate's public key. A normal manifest has no sign.
TEST(QRCode, ContingenciaComSignVerificavel)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    // A fixed URL makes the whole expected QR code string known.
    fisc.UrlQRCode = [](int, TFiscTipoAmbiente) {
        return QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode");
    };
    TManifesto& normal = novo(fisc);
    normal.XMLAssinado();
    // A normal manifest's QR code holds only the key and the environment.
    EXPECT_EQ(normal.MDFe.infMDFeSupl.qrCodMDFe,
              QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=") + normal.NumID() +
                  QStringLiteral("&tpAmb=2"));

    TManifesto& m = fisc.Manifestos.Add();
    teste::PreencheMDFeRodoviario(m.MDFe);
    m.MDFe.ide.tpEmis = TFiscTipoEmissao::teContingencia;
    m.XMLAssinado();
    const QString qr = m.MDFe.infMDFeSupl.qrCodMDFe;
    ASSERT_TRUE(qr.contains(QStringLiteral("&sign="))) << qr.toStdString();
    // Character 34 of the key is the emission form. It is 2 here, whereas ChaveDocumento always
    // writes 1.
    EXPECT_EQ(m.NumID().at(34), u'2');
    // The value after &sign= (6 characters) is read to the end of the string, so sign must be the
    // last parameter. It is Base64, decoded to raw bytes for openssl.
    const QByteArray assinatura = QByteArray::fromBase64(qr.mid(qr.indexOf(QStringLiteral("&sign=")) + 6).toLatin1());
    QTemporaryDir pasta;
    const QString chave = pasta.filePath(QStringLiteral("chave.txt"));
    const QString sig = pasta.filePath(QStringLiteral("sig.bin"));
    const QString pub = pasta.filePath(QStringLiteral("pub.pem"));
    // The signed data is the key itself as Latin-1 bytes, with no line break.
    for (const auto& [arquivo, dados] : {std::pair{chave, m.NumID().toLatin1()}, std::pair{sig, assinatura}}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    // The public key is extracted from the company certificate PEM, which belongs to the PFX used
    // for signing.
    ASSERT_EQ(teste::Openssl({QStringLiteral("x509"), QStringLiteral("-pubkey"), QStringLiteral("-noout"),
                              QStringLiteral("-in"), teste::ArquivoPki(QStringLiteral("empresa.pem")),
                              QStringLiteral("-out"), pub})
                  .codigo,
              0);
    // openssl dgst -sha1 -verify exits with 0 only if the signature is a valid SHA-1 signature of
    // the key under that public key.
    const teste::ResultadoProcesso r =
        teste::Openssl({QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"), pub,
                        QStringLiteral("-signature"), sig, chave});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
}

TEST(Contingencia, PrazoDe168Horas)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    TManifesto& m = novo(fisc);
    const QDateTime emissao = m.MDFe.ide.dhEmi;
    // With normal emission, even 200 hours after issue is not out of the deadline.
    EXPECT_FALSE(m.ForaDoPrazoContingencia(emissao.addSecs(200 * 3600)));  // normal emission has no limit
    m.MDFe.ide.tpEmis = TFiscTipoEmissao::teContingencia;
    // The limit is inclusive: exactly 168 hours is allowed, and one second more is out.
    EXPECT_FALSE(m.ForaDoPrazoContingencia(emissao.addSecs(168 * 3600)));
    EXPECT_TRUE(m.ForaDoPrazoContingencia(emissao.addSecs(168 * 3600 + 1)));
}

// The MDF-e has no contingency authorizer: the CT-e's SVC forms issue normally, the offline
// contingency stays.
TEST(Configuracao, FormasSvcDoCTeNaoPassamAoMDFe)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    // A manifest added under any of the three SVC forms gets normal emission.
    for (TFiscTipoEmissao forma : {TFiscTipoEmissao::teSVCRS, TFiscTipoEmissao::teSVCSP, TFiscTipoEmissao::teSVCAN}) {
        fisc.Configuracoes.Geral.FormaEmissao = forma;
        EXPECT_EQ(fisc.Manifestos.Add().MDFe.ide.tpEmis, TFiscTipoEmissao::teNormal);
    }
    fisc.Configuracoes.Geral.FormaEmissao = TFiscTipoEmissao::teContingencia;
    // Offline contingency carries over to new manifests unchanged.
    EXPECT_EQ(fisc.Manifestos.Add().MDFe.ide.tpEmis, TFiscTipoEmissao::teContingencia);
    EXPECT_EQ(fisc.Configuracoes.WebServices.ResourceName, QStringLiteral("FiscMDFeServicos"));
}

TEST(RegrasDeNegocio, RejeicoesDoEmitenteDeCargaPropria)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    TManifesto& m = novo(fisc);
    fisc.Configuracoes.WebServices.setUF(QStringLiteral("SP"));
    m.GerarXML();
    // The base manifest passes the business rules, so the rejections that follow come only from
    // the two changes below.
    EXPECT_TRUE(m.ValidarRegrasdeNegocios()) << m.ErroRegrasdeNegocios.toStdString();
    m.MDFe.ide.tpEmit = TpmdfeTipoEmitente::teTranspCargaPropria;
    m.MDFe.ide.tpTransp = TpmdfeTransportador::ttETC;
    EXPECT_FALSE(m.ValidarRegrasdeNegocios());
    // The message starts with the manifest number, 1234 from PreencheMDFeRodoviario, and lists
    // rejections 458 and 639.
    EXPECT_TRUE(m.ErroRegrasdeNegocios.startsWith(QStringLiteral("Erro(s) nas Regras de negócios do Manifesto: 1234")));
    EXPECT_TRUE(m.ErroRegrasdeNegocios.contains(QStringLiteral("458-Rejeição")));
    EXPECT_TRUE(m.ErroRegrasdeNegocios.contains(QStringLiteral("639-Rejeição")));
}

// The public samples load, each with its key, issuer and vehicle.
TEST(Amostras, ManifestosPublicosCarregam)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    const QDir pasta(QDir(teste::pastaRefData()).filePath(QStringLiteral("samples/mdfe")));
    const QStringList arquivos =
        pasta.entryList({QStringLiteral("*-mdfe.xml"), QStringLiteral("*-procMDFe.xml")}, QDir::Files);
    // Requiring at least four files makes a missing or empty samples folder fail the test.
    ASSERT_GE(arquivos.size(), 4);
    for (const QString& nome : arquivos) {
        // Clearing the list before each file lets the count show that each file holds exactly one
        // manifest.
        fisc.Manifestos.Clear();
        ASSERT_NO_THROW(fisc.Manifestos.LoadFromFile(pasta.filePath(nome))) << nome.toStdString();
        ASSERT_EQ(fisc.Manifestos.Count(), 1) << nome.toStdString();
        const TManifesto& m = fisc.Manifestos.Items(0);
        // A key of 44 characters shows the Id was read.
        EXPECT_EQ(m.NumID().size(), 44) << nome.toStdString();
        EXPECT_FALSE(m.MDFe.emit.xNome.isEmpty()) << nome.toStdString();
        EXPECT_FALSE(m.MDFe.rodo.veicTracao.placa.isEmpty()) << nome.toStdString();
    }
    // Truncated text throws EFiscMDFeException rather than returning false.
    EXPECT_THROW(fisc.Manifestos.LoadFromString(QStringLiteral("<MDFe><infMDFe")), EFiscMDFeException);
}
