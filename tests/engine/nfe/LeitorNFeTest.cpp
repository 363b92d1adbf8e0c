/*
 * Tests the NF-e reader against sample files under the reference data folder and against small
 * inline XML documents. Each test parses with LerArquivoNFe or LerNFe and checks fields of the
 * returned TNotaFiscal. The last test checks that non-NF-e input raises EFiscException and what
 * its message starts with.
 */
#include "engine/comum/ErroFiscal.h"
#include "engine/nfe/LeitorNFe.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tarvo;
using namespace tarvo::nfe;

namespace {

// Builds the path of a named file in the samples/nfe folder under the test reference data root.
QString amostra(const char* nome)
{
    return QDir(teste::pastaRefData()).filePath(QStringLiteral("samples/nfe/") + QLatin1String(nome));
}

}  // namespace

TEST(LeitorNFe, NotaProcessadaDeAmostra)
{
    // The sample's file name is its access key followed by "-nfe.xml", so the parsed key must
    // equal that prefix.
    const TNotaFiscal n = LerArquivoNFe(amostra("35180834128745000152550010000474281920007498-nfe.xml"));
    EXPECT_EQ(n.chave, "35180834128745000152550010000474281920007498");
    EXPECT_EQ(n.serie, 1);
    EXPECT_EQ(n.nNF, 47428);
    EXPECT_EQ(n.dhEmi, QDateTime(QDate(2018, 8, 7), QTime(9, 19, 15)));
    EXPECT_EQ(n.emit.CNPJCPF, "34128745000152");
    EXPECT_EQ(n.emit.xNome, "Alimentos Ltda.");
    EXPECT_EQ(n.emit.xFant, "Alimentos Saudaveis");
    EXPECT_EQ(n.emit.IE, "803879214167");
    EXPECT_EQ(n.emit.cMun, 3549102);
    EXPECT_EQ(n.emit.UF, "SP");
    // ASSERT rather than EXPECT, so the test stops here before itens[0] is read from a list of the
    // wrong size.
    ASSERT_EQ(n.itens.size(), 6);
    EXPECT_EQ(n.itens[0].xProd, "QUINOA 100G (2X50G)");
    EXPECT_DOUBLE_EQ(n.itens[0].qTrib, 6);
    // Only a positive total is required, not an exact value.
    EXPECT_GT(n.vNF, 0);
}

// Every public sample loads with its key and issuer.
TEST(LeitorNFe, TodasAsAmostras)
{
    const QDir pasta(QDir(teste::pastaRefData()).filePath(QStringLiteral("samples/nfe")));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString& nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const TNotaFiscal n = LerArquivoNFe(pasta.filePath(nome));
        // Every access key is 44 characters, so a length check suits files whose contents the test
        // does not know.
        EXPECT_EQ(n.chave.size(), 44);
        EXPECT_FALSE(n.emit.CNPJCPF.isEmpty());
        EXPECT_FALSE(n.itens.isEmpty());
    }
}

TEST(LeitorNFe, EmitenteComCnpjAlfanumericoSemPrefixoEVolumes)
{
    // The issuer CNPJ holds letters and the document has no wrapper around NFe. Its two vol groups
    // must be summed, not just read once.
    const QByteArray xml =
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
        "Id=\"NFe52260712ABC34501DE35550010000001231000004568\"><ide><serie>1</serie><nNF>123</nNF>"
        "<dhEmi>2026-07-01T10:00:00-03:00</dhEmi></ide><emit><CNPJ>12ABC34501DE35</CNPJ><xNome>ALFA</xNome>"
        "<enderEmit><cMun>5208707</cMun><UF>GO</UF></enderEmit><IE>ISENTO</IE></emit>"
        "<det nItem=\"1\"><prod><xProd>SOJA</xProd><uTrib>KG</uTrib><qTrib>1000.5</qTrib></prod></det>"
        "<total><ICMSTot><vNF>2500.00</vNF></ICMSTot></total>"
        "<transp><vol><qVol>2</qVol><pesoB>500.250</pesoB></vol><vol><qVol>3</qVol><pesoB>500.250</pesoB></vol></"
        "transp>"
        "</infNFe></NFe>";
    const TNotaFiscal n = LerNFe(xml);
    EXPECT_EQ(n.emit.CNPJCPF, "12ABC34501DE35");
    // The expected key drops the "NFe" prefix of the Id attribute, so the issuer document starts
    // at offset 6 and spans 14 characters.
    EXPECT_EQ(n.chave.mid(6, 14), "12ABC34501DE35");
    // Gross weight is the sum over vol groups: 500.250 + 500.250 = 1000.5.
    EXPECT_DOUBLE_EQ(n.pesoBruto, 1000.5);
    // Volume counts are summed the same way: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(n.qVol, 5);
    EXPECT_DOUBLE_EQ(n.vNF, 2500);
}

TEST(LeitorNFe, RecusaTextoQueNaoEhNFe)
{
    struct Caso {
        QByteArray xml;
        const char* inicio;
    };
    // The three cases are truncated XML, a well-formed CT-e, and an NFe element with no NF-e
    // namespace. The last two both give the "not an NF-e" message.
    const Caso casos[] = {
        {"<NFe><infNFe", "XML inválido"},
        {"<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte/></CTe>", "Arquivo não é uma NF-e"},
        {"<NFe><infNFe Id=\"NFe1\"/></NFe>", "Arquivo não é uma NF-e"},  // outside the NF-e namespace
    };
    for (const Caso& c : casos) {
        try {
            LerNFe(c.xml);
            // Reached only when LerNFe returns instead of throwing, and the failure shows the
            // input that got through.
            ADD_FAILURE() << c.xml.constData();
        } catch (const EFiscException& e) {
            // A prefix check, because the message can carry more text after the fixed opening.
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(c.inicio))) << e.mensagem().toStdString();
        }
    }
}
