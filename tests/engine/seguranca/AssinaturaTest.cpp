/*
 * Tests XML signing and checking on CT-e samples and on inline documents, using a certificate from
 * the test PKI. AssinarXml signs the element named in ElementosAssinatura. The result is checked
 * by the external xmlsec tool, by VerificarAssinaturaXml and, for one algorithm pair, by xmllint
 * against the XML-DSig schema. Other tests cover re-signing, tampering after signing and the
 * messages for bad input.
 */
#include "Pki.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/AssinaturaXml.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using seguranca::AssinarXml;
using seguranca::ElementosAssinatura;
using seguranca::VerificarAssinaturaXml;

// Reads a named CT-e sample from the reference data and decodes it as UTF-8.
QString Amostra(const char* arquivo)
{
    return QString::fromUtf8(
        LerArquivoTeste(QDir(pastaRefData()).filePath(QStringLiteral("samples/cte/") + QLatin1String(arquivo))));
}

// The function-local static loads the "empresa" certificate on first call and then shares it with
// every later test in the process.
const seguranca::CertificadoDigital& Empresa()
{
    static const seguranca::CertificadoDigital certificado = CertificadoPki(QStringLiteral("empresa"));
    return certificado;
}

// The Signature element alone against the layouts' XML-DSig schema.
ResultadoProcesso ValidaAssinaturaNoSchema(const QString& xmlAssinado)
{
    // Both searches find the first occurrence, so the cut covers the first Signature element only.
    const qsizetype inicio = xmlAssinado.indexOf(QStringLiteral("<Signature "));
    const qsizetype fim = xmlAssinado.indexOf(QStringLiteral("</Signature>"));
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("assinatura.xml")));
    // If either tag is missing or the file cannot be opened, a default-constructed result is
    // returned without running xmllint.
    if (inicio < 0 || fim < 0 || !arquivo.open(QIODevice::WriteOnly))
        return {};
    // Adding 12, the length of "</Signature>", makes the cut end just after the closing tag.
    arquivo.write(xmlAssinado.mid(inicio, fim + 12 - inicio).toUtf8());
    // Closing before xmllint runs makes sure the bytes are on disk. The temporary folder is
    // removed when the function returns, after xmllint has exited.
    arquivo.close();
    return Executa(QStringLiteral("xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--schema"),
                    QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400/xmldsig-core-schema_v1.01.xsd")),
                    arquivo.fileName()});
}

struct CasoDocumento {
    const char* arquivo;
    const char* documento;
    const char* assinado;
};

struct CasoAlgoritmo {
    TSSLDgst digest;
    TSSLC14NMode c14n;
};

class AssinaturaDeAmostras : public ::testing::TestWithParam<std::tuple<CasoDocumento, CasoAlgoritmo>> {};

// Each run signs one sample with one digest and canonicalisation pair. It then checks that the
// output is a single line with an XML declaration and exactly one Signature element, and that both
// xmlsec and the library's own verifier accept it.
TEST_P(AssinaturaDeAmostras, VerificaComXmlsecEConosco)
{
    const auto [doc, algoritmo] = GetParam();
    const ElementosAssinatura elementos{QLatin1String(doc.documento), QLatin1String(doc.assinado)};
    const QString assinado = AssinarXml(Amostra(doc.arquivo), elementos, Empresa(), algoritmo.digest, algoritmo.c14n);

    EXPECT_FALSE(assinado.contains(u'\n') || assinado.contains(u'\r'));
    EXPECT_TRUE(assinado.startsWith(QStringLiteral("<?xml")));
    EXPECT_EQ(assinado.count(QStringLiteral("<Signature ")), 1);
    const ResultadoProcesso xmlsec = VerificaComXmlsec(assinado, QLatin1String(doc.assinado));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
    QString mensagem;
    EXPECT_TRUE(VerificarAssinaturaXml(assinado, elementos, mensagem)) << mensagem.toStdString();
    // The schema check runs only for the SHA-1 with C14N 1.0 pair.
    if (algoritmo.digest == TSSLDgst::dgstSHA1 && algoritmo.c14n == TSSLC14NMode::cmC14N_1_0) {
        const ResultadoProcesso schema = ValidaAssinaturaNoSchema(assinado);
        EXPECT_EQ(schema.codigo, 0) << schema.saida.toStdString();
    }
}

// Combine crosses three documents with three algorithm pairs, giving nine runs. Each document
// names its root element and the signed element, and the event uses infEvento rather than infCte.
INSTANTIATE_TEST_SUITE_P(
    Amostras, AssinaturaDeAmostras,
    ::testing::Combine(
        ::testing::Values(CasoDocumento{"43120178408960000182570010000000041000000047-cte.xml", "CTe", "infCte"},
                          CasoDocumento{"35170799999999999999670000000000261309301440-cte-of.xml", "CTeOS", "infCte"},
                          CasoDocumento{"cce35150107565416000104570000000012301000012300-ped-eve.xml", "eventoCTe",
                                        "infEvento"}),
        ::testing::Values(CasoAlgoritmo{TSSLDgst::dgstSHA1, TSSLC14NMode::cmC14N_1_0},
                          CasoAlgoritmo{TSSLDgst::dgstSHA256, TSSLC14NMode::cmC14N_1_0},
                          CasoAlgoritmo{TSSLDgst::dgstSHA512, TSSLC14NMode::cmC14N_EXCLUSIVE})));

// A CT-e held inside a wrapper that declares more namespaces than the document element:
// the digest must cover the namespace context the signed element has in place.
const char kLote[] =
    "<enviCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "versao=\"4.00\"><idLote>1</idLote><CTe><infCte Id=\"CTe35000000000000000000570010000000011000000010\" "
    "versao=\"4.00\"><ide><cUF>35</cUF><xObs>Texto com &amp; e acentuação</xObs></ide></infCte></CTe></enviCTe>";

// Signs a CT-e held inside a batch wrapper and checks that the wrapper root stays first in the
// output. It also checks that the escaped ampersand and accented text survive, and that xmlsec
// accepts the digest.
TEST(Assinatura, DocumentoDentroDeLoteSemDeclaracao)
{
    const ElementosAssinatura elementos{QStringLiteral("CTe"), QStringLiteral("infCte")};
    const QString assinado =
        AssinarXml(QString::fromUtf8(kLote), elementos, Empresa(), TSSLDgst::dgstSHA1, TSSLC14NMode::cmC14N_1_0);
    EXPECT_TRUE(assinado.startsWith(QStringLiteral("<enviCTe")));
    EXPECT_TRUE(assinado.contains(QStringLiteral("acentuação")));
    // The Signature element is placed immediately after the closing infCte tag and declares the
    // XML-DSig namespace itself.
    EXPECT_TRUE(assinado.contains(QStringLiteral("</infCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")));
    // The Reference URI is "#" followed by the Id attribute of the signed element.
    EXPECT_TRUE(assinado.contains(
        QStringLiteral("<Reference URI=\"#CTe35000000000000000000570010000000011000000010\"><Transforms>")));
    const ResultadoProcesso xmlsec = VerificaComXmlsec(assinado, QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

TEST(Assinatura, AssinarDuasVezesDeixaUmaAssinaturaComId)
{
    // The third member is the Id given to the Signature element.
    const ElementosAssinatura elementos{QStringLiteral("CTe"), QStringLiteral("infCte"), QStringLiteral("Assinatura1")};
    const QString uma =
        AssinarXml(QString::fromUtf8(kLote), elementos, Empresa(), TSSLDgst::dgstSHA1, TSSLC14NMode::cmC14N_1_0);
    // The second signing uses SHA-256 on the already signed output.
    const QString duas = AssinarXml(uma, elementos, Empresa(), TSSLDgst::dgstSHA256, TSSLC14NMode::cmC14N_1_0);
    // There is still exactly one signature and it holds "rsa-sha256", so the new signature
    // replaced the SHA-1 one rather than being added beside it.
    EXPECT_EQ(duas.count(QStringLiteral("<Signature ")), 1);
    EXPECT_TRUE(
        duas.contains(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Assinatura1\">")));
    EXPECT_TRUE(duas.contains(QStringLiteral("rsa-sha256")));
    QString mensagem;
    EXPECT_TRUE(VerificarAssinaturaXml(duas, elementos, mensagem)) << mensagem.toStdString();
}

TEST(Assinatura, AlteracaoDepoisDeAssinarEDetectada)
{
    const ElementosAssinatura elementos{QStringLiteral("CTe"), QStringLiteral("infCte")};
    const QString assinado = AssinarXml(Amostra("43120178408960000182570010000000041000000047-cte.xml"), elementos,
                                        Empresa(), TSSLDgst::dgstSHA1, TSSLC14NMode::cmC14N_1_0);
    QString conteudo = assinado;
    // The content case changes one element value inside the signed infCte.
    conteudo.replace(QStringLiteral("<nCT>4</nCT>"), QStringLiteral("<nCT>5</nCT>"));
    ASSERT_NE(conteudo, assinado);
    QString valor = assinado;
    // "<SignatureValue>" is 16 characters, so adding 20 points at the fifth character of the
    // base64 value.
    const qsizetype posicao = valor.indexOf(QStringLiteral("<SignatureValue>")) + 20;
    // Swapping between 'A' and 'B' always changes the character, whatever it was.
    valor[posicao] = valor[posicao] == u'A' ? u'B' : u'A';

    const struct {
        QString xml;
        // Each case pairs tampered or unsigned XML with the exact message VerificarAssinaturaXml
        // must return. The unsigned original sample covers a missing Signature node.
        QString mensagem;
    } casos[] = {
        {conteudo, QStringLiteral("DigestValue não confere. Conteúdo de \"infCte\" foi alterado")},
        {valor, QStringLiteral("SignatureValue não confere")},
        {Amostra("43120178408960000182570010000000041000000047-cte.xml"),
         QStringLiteral("Node Signature não encontrado")},
    };
    for (const auto& caso : casos) {
        QString mensagem;
        EXPECT_FALSE(VerificarAssinaturaXml(caso.xml, elementos, mensagem));
        EXPECT_EQ(mensagem, caso.mensagem);
    }
    // xmlsec must reject the content change too, not just the library's own verifier.
    EXPECT_NE(VerificaComXmlsec(conteudo, QStringLiteral("infCte")).codigo, 0);
}

TEST(Assinatura, EntradaInvalidaTemMensagem)
{
    const struct {
        const char* xml;
        const char* documento;
        const char* mensagem;
    } casos[] = {
        {"<CTe><infCte Id=\"CTe1\"></CTe>", "CTe", "Erro: Falha ao interpretar o XML \"xmlParseDoc\""},
        {"", "CTe", "Erro: Falha ao interpretar o XML \"xmlParseDoc\""},
        {"<MDFe><infMDFe Id=\"MDFe1\"/></MDFe>", "CTe", "Erro: Falha ao localizar o nó de Assinatura"},
        {"<CTe><outro Id=\"CTe1\"/></CTe>", "CTe", "Erro ao selecionar os elementos do XML."},
        {"<CTe><infCte versao=\"4.00\"/></CTe>", "CTe", "Não encontrei inicio do URI: aspas inicial"},
    };
    for (const auto& caso : casos) {
        // MensagemDe runs the lambda and yields the message of what it threw, so a prefix of each
        // failure's text can be checked.
        const QString mensagem = MensagemDe([&] {
            AssinarXml(QString::fromUtf8(caso.xml), {QLatin1String(caso.documento), QStringLiteral("infCte")},
                       Empresa(), TSSLDgst::dgstSHA1, TSSLC14NMode::cmC14N_1_0);
        });
        EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(caso.mensagem)))
            << caso.xml << " -> " << mensagem.toStdString();
    }
}

}  // namespace
}  // namespace tarvo::teste
