/*
 * Checks loading CT-e XML into the document collection. It covers public samples, a file holding
 * two documents (one with a protocol), and texts that must be rejected. Each test builds its own
 * component in a temporary home, loads with LoadFromFile or LoadFromString, and then inspects the
 * items added, their NomeArq, their parsed fields and the original XML kept for each.
 */
#include "DocumentosExemplo.h"

#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

QString amostra(const QString& nome)
{
    return QDir(teste::pastaRefData()).filePath(QStringLiteral("samples/cte/") + nome);
}

// Writes the bytes to a file in the temporary folder and returns its path for LoadFromFile.
QString grava(const QTemporaryDir& pasta, const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return caminho;
}

}  // namespace

// The collection is cleared before each sample, so the single item checked is the one just loaded.
// A null emitente skips only the CNPJ comparison.
TEST(LeitorCTe, AmostrasPublicas)
{
    struct Caso {
        const char* arquivo;
        int mod, nCT;
        const char* emitente;
    };
    const Caso casos[] = {
        {"43120178408960000182570010000000041000000047-cte.xml", 57, 4, "78408960000182"},
        {"51160624686092000173570010000000031000000020-cte.XML", 57, 3, "24686092000173"},
        {"35190602427026001207570040000522031000522035-cte-multimodal.xml", 57, 22222, nullptr},
        {"35170799999999999999670000000000261309301440-cte-of.xml", 67, 26, nullptr},
    };
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        fisc.Conhecimentos.Clear();
        const QString caminho = amostra(QLatin1String(c.arquivo));
        ASSERT_TRUE(fisc.Conhecimentos.LoadFromFile(caminho, true));
        ASSERT_EQ(fisc.Conhecimentos.Count(), 1);
        Conhecimento& doc = fisc.Conhecimentos[0];
        EXPECT_EQ(doc.NomeArq, caminho);
        EXPECT_EQ(doc.CTe.ide.mod, c.mod);
        EXPECT_EQ(doc.CTe.ide.nCT, c.nCT);
        EXPECT_EQ(doc.NumID().size(), 44);
        EXPECT_FALSE(doc.CTe.emit.xNome.isEmpty());
        if (c.emitente) {
            EXPECT_EQ(doc.CTe.emit.CNPJ, QLatin1String(c.emitente));
        }
        EXPECT_TRUE(doc.XMLOriginal().startsWith(QStringLiteral("<?xml")));
    }
}

// Two documents in one file, the second processed: two items, both named after the file,
// the protocol read into procCTe.
TEST(LeitorCTe, ArquivoComDoisDocumentos)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    Conhecimento& a = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(a.CTe);
    const QString primeiro = a.GerarXML();
    Conhecimento& b = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(b.CTe, QStringLiteral("12ABC34501DE35"));
    b.CTe.ide.nCT = 124;
    b.CTe.procCTe.nProt = QStringLiteral("135260000012345");
    b.CTe.procCTe.cStat = 100;
    b.CTe.procCTe.xMotivo = QStringLiteral("Autorizado o uso do CT-e");
    b.CTe.procCTe.dhRecbto = QDateTime(QDate(2026, 7, 10), QTime(15, 0));
    const QString segundo = b.GerarXML();

    // A UTF-8 byte order mark comes first and CRLF follows each document. XMLOriginal must still
    // equal each generated text exactly, so neither the mark nor the separators are kept.
    const QString caminho = grava(home, QStringLiteral("dois.xml"),
                                  "\xEF\xBB\xBF" + primeiro.toUtf8() + "\r\n" + segundo.toUtf8() + "\r\n");
    fisc.Conhecimentos.Clear();
    ASSERT_TRUE(fisc.Conhecimentos.LoadFromFile(caminho, true));
    ASSERT_EQ(fisc.Conhecimentos.Count(), 2);
    EXPECT_EQ(fisc.Conhecimentos[0].NomeArq, caminho);
    EXPECT_EQ(fisc.Conhecimentos[1].NomeArq, caminho);
    EXPECT_EQ(fisc.Conhecimentos[0].CTe.ide.nCT, 123);
    EXPECT_FALSE(fisc.Conhecimentos[0].Confirmado());
    EXPECT_EQ(fisc.Conhecimentos[1].CTe.emit.CNPJ, "12ABC34501DE35");
    EXPECT_TRUE(fisc.Conhecimentos[1].Confirmado());
    EXPECT_EQ(fisc.Conhecimentos[1].CTe.procCTe.nProt, "135260000012345");
    EXPECT_EQ(fisc.Conhecimentos[0].XMLOriginal(), primeiro);
    EXPECT_EQ(fisc.Conhecimentos[1].XMLOriginal(), segundo);
}

// The item added first makes the count 1. Each rejected text throws and leaves that count
// unchanged.
TEST(LeitorCTe, TextoInvalidoNaoAcrescentaDocumento)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    fisc.Conhecimentos.Add();
    const char* invalidos[] = {"<CTe><infCte><ide>", "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"></CTe>",
                               "<CTe><infCte><ide><tpCTe>7</tpCTe></ide></infCte></CTe>"};
    for (const char* texto : invalidos) {
        EXPECT_THROW(fisc.Conhecimentos.LoadFromString(QString::fromUtf8(texto)), EFiscException) << texto;
        EXPECT_EQ(fisc.Conhecimentos.Count(), 1) << texto;
    }
    // A root that is not a CT-e is not an error: LoadFromString returns false instead of throwing.
    fisc.Conhecimentos.Clear();
    EXPECT_FALSE(fisc.Conhecimentos.LoadFromString(QStringLiteral("<eventoCTe/>")));
}
