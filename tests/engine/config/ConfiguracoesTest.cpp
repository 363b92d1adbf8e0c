/*
 * Checks that the settings classes read back what they were given, with limits and fallbacks, and
 * tests the file storage helpers. TWebServicesConf replaces out-of-range retries and intervals
 * with defaults and ignores an unknown UF. TGeralConf keeps the SSL shortcut in step with its
 * separate libraries. TArquivosConf builds folder paths from flags in a fixed order and creates
 * them. Gravar writes XML with a UTF-8 declaration and throws EFiscException with a message on
 * failure. Files go under a QTemporaryDir, so each test starts empty.
 */
#include "engine/comum/ErroFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/config/Configuracoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;

TEST(Configuracoes, ValoresLidosDeVolta)
{
    TWebServicesConf ws(QStringLiteral("FiscCTeServicos"));
    ws.setIntervaloTentativas(0);
    // An interval of 0 reads back as 1000, while 1500 is kept. Retry counts of 0 and -3 both read
    // back as 5.
    EXPECT_EQ(ws.IntervaloTentativas(), 1000);
    ws.setIntervaloTentativas(1500);
    EXPECT_EQ(ws.IntervaloTentativas(), 1500);
    ws.setTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.setTentativas(-3);
    EXPECT_EQ(ws.Tentativas(), 5);

    ws.setUF(QStringLiteral("rs"));
    EXPECT_EQ(ws.UF(), "RS");
    // The UF is upper-cased, and its numeric code follows it: "RS" gives 43.
    EXPECT_EQ(ws.UFCodigo(), 43);
    ws.setUF(QStringLiteral("XX"));
    // An unknown UF leaves the previous one in place rather than clearing it.
    EXPECT_EQ(ws.UF(), "RS");
    EXPECT_EQ(ws.UFCodigo(), 43);

    TGeralConf geral;
    geral.setFormatoAlerta(QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%"));
    EXPECT_EQ(geral.FormatoAlerta(), "%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%");
    // "abc" is not kept, and kFormatoAlertaPadrao is returned instead.
    geral.setFormatoAlerta(QStringLiteral("abc"));
    EXPECT_EQ(geral.FormatoAlerta(), kFormatoAlertaPadrao);
}

TEST(Configuracoes, AtalhoDasBibliotecasSSL)
{
    TGeralConf g;
    // A fresh TGeralConf reports libNone. Each preset then reads back as it was set.
    EXPECT_EQ(g.SSLLib(), TSSLLib::libNone);
    for (TSSLLib lib :
         {TSSLLib::libOpenSSL, TSSLLib::libCapicom, TSSLLib::libCapicomDelphiSoap, TSSLLib::libWinCrypt}) {
        g.setSSLLib(lib);
        EXPECT_EQ(g.SSLLib(), lib);
    }
    // After the last preset, each library holds that preset's choice. Changing one by hand turns
    // the shortcut into libCustom.
    EXPECT_EQ(g.SSLCryptLib, TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(g.SSLHttpLib, TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(g.SSLXmlSignLib, TSSLXmlSignLib::xsLibXml2);
    g.SSLHttpLib = TSSLHttpLib::httpOpenSSL;
    EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
}

TEST(Configuracoes, CertificadoAlteradoAvisa)
{
    TCertificadosConf c;
    int avisos = 0;
    // AoAlterar fires once per setter call, giving 2 notices. The serial number is trimmed of
    // spaces.
    c.AoAlterar = [&] { ++avisos; };
    c.setNumeroSerie(QStringLiteral(" 0A1B "));
    c.setSenha(QStringLiteral("1234"));
    EXPECT_EQ(c.NumeroSerie(), "0A1B");
    EXPECT_EQ(avisos, 2);
}

TEST(Configuracoes, ComposicaoDePastas)
{
    QTemporaryDir home;
    TArquivosConf a(home.path(), QStringLiteral("FiscCTeServicos"));
    EXPECT_EQ(QDir::cleanPath(a.PathSalvar), QDir::cleanPath(home.filePath(QStringLiteral("Docs"))));
    EXPECT_EQ(QDir::cleanPath(a.PathSchemas), QDir::cleanPath(home.filePath(QStringLiteral("Schemas"))));
    const QString base = home.filePath(QStringLiteral("Autorizadas"));
    const QDateTime data(QDate(2024, 5, 10), QTime(9, 0));
    auto relativo = [&](const QString& pasta) { return QDir(base).relativeFilePath(pasta); };

    // With no separation flags, the path is the base itself.
    EXPECT_EQ(relativo(a.GetPath(base, QStringLiteral("CTe"), {}, {}, data)), ".");
    a.SepararPorAno = true;
    EXPECT_EQ(relativo(a.GetPath(base, QStringLiteral("CTe"), {}, {}, data)), "2024");
    a.setSepararPorMes(true);
    EXPECT_EQ(relativo(a.GetPath(base, QStringLiteral("CTe"), {}, {}, data)), "2024/05");
    a.SepararPorAno = false;
    // Month without year gives a single "202405" folder. With year also on, it is "2024/05".
    EXPECT_EQ(relativo(a.GetPath(base, QStringLiteral("CTe"), {}, {}, data)), "202405");
    a.setSepararPorDia(true);
    a.setSepararPorMes(false);  // also turns the day off
    EXPECT_FALSE(a.SepararPorDia());
    a.setSepararPorDia(true);  // forces the month
    EXPECT_TRUE(a.SepararPorMes());
    a.SepararPorCNPJ = true;
    a.SepararPorModelo = true;
    a.AdicionarLiteral = true;
    const QString pasta = a.GetPath(base, QStringLiteral("Evento"), QStringLiteral("12.ABC.345/01DE-35"), {}, data,
                                    QStringLiteral("CTe"));
    // The order is: the CNPJ stripped of punctuation, the model, year-month, day, then the literal
    // last. The returned path ends with a separator, and the folder is created on disk.
    EXPECT_EQ(relativo(pasta), "12ABC34501DE35/CTe/202405/10/Evento");
    EXPECT_TRUE(pasta.endsWith(QDir::separator()));
    EXPECT_TRUE(QDir(pasta).exists());
    // the literal is not repeated when the base already ends with it
    EXPECT_EQ(QDir(base + QStringLiteral("/Evento"))
                  .relativeFilePath(a.GetPath(base + QStringLiteral("/Evento"), QStringLiteral("Evento"),
                                              QStringLiteral("1"), {}, data, QStringLiteral("CTe"))),
              "1/CTe/202405/10/Evento");
    // CnpjCertificado supplies the CNPJ when none is passed, and OrdenacaoPath puts the date
    // before it.
    a.CnpjCertificado = [] { return QStringLiteral("11222333000181"); };
    a.OrdenacaoPath = {TTagOrdenacaoPath::opData, TTagOrdenacaoPath::opCNPJ};
    EXPECT_EQ(relativo(a.GetPath(base, {}, {}, {}, data)), "202405/10/11222333000181");
}

TEST(Armazenamento, Gravar)
{
    QTemporaryDir home;
    const QString padrao = home.filePath(QStringLiteral("Docs"));
    auto le = [](const QString& caminho) {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // Both "<->" markers are removed, and a UTF-8 declaration is added when the text has none. An
    // existing declaration is kept with its newline.
    ASSERT_TRUE(Gravar(QStringLiteral("a.xml"), QStringLiteral("<a>ç<-><-></a>"), {}, padrao));
    EXPECT_EQ(le(padrao + QStringLiteral("/a.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");

    const QString comDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<b><-><->x</b>");
    // An explicit folder overrides the default one.
    ASSERT_TRUE(Gravar(QStringLiteral("b.xml"), comDeclaracao, home.filePath(QStringLiteral("outra")), padrao));
    EXPECT_EQ(le(home.filePath(QStringLiteral("outra/b.xml"))), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<b>x</b>");

    // a name with its own folder wins; an existing file is replaced
    ASSERT_TRUE(
        Gravar(home.filePath(QStringLiteral("propria/c.xml")), QStringLiteral("<c/>"), QStringLiteral("x"), padrao));
    ASSERT_TRUE(Gravar(home.filePath(QStringLiteral("propria/c.xml")), QStringLiteral("<c>2</c>"), {}, padrao));
    EXPECT_TRUE(le(home.filePath(QStringLiteral("propria/c.xml"))).endsWith(QStringLiteral("<c>2</c>")));
}

TEST(Armazenamento, FalhasComMensagem)
{
    QTemporaryDir home;
    try {
        // A path ending in a separator has no file name, which is an error.
        Gravar(home.path() + QStringLiteral("/"), QStringLiteral("<a/>"), {}, home.path());
        FAIL();
    } catch (const EFiscException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Nome de arquivo não informado"));
    }
    // a file where the folder should be: nothing written, "Erro ao salvar."
    QFile bloqueio(home.filePath(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    try {
        // The default folder is empty here, so only the blocked folder is tried.
        Gravar(QStringLiteral("a.xml"), QStringLiteral("<a/>"), home.filePath(QStringLiteral("bloqueio/sub")), {});
        FAIL();
    } catch (const EFiscException& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Erro ao salvar."))) << e.mensagem().toStdString();
    }
}

TEST(Armazenamento, NomesDeArquivo)
{
    // The names keep the key as passed, and the "ID" prefix is dropped for events and
    // inutilizations.
    EXPECT_EQ(NomeArquivoCTe(QStringLiteral("3526")), "3526-cte.xml");
    EXPECT_EQ(NomeArquivoEvento(QStringLiteral("ID110111352607"), QStringLiteral("CTe")),
              "110111352607-procEventoCTe.xml");
    EXPECT_EQ(NomeArquivoInutilizacao(QStringLiteral("ID35261122")), "35261122-procInutCTe.xml");
}

TEST(Configuracoes, PastaDeDownloadPorNome)
{
    QTemporaryDir home;
    TArquivosConf a(home.path(), QStringLiteral("FiscCTeServicos"));
    a.DownloadDFe.PathDownload = home.filePath(QStringLiteral("Down"));
    a.AdicionarLiteral = true;
    a.DownloadDFe.SepararPorNome = true;
    const QDir base(home.path());
    // The name is made usable as one folder: "/" becomes "_", and ".." becomes "_".
    EXPECT_EQ(base.relativeFilePath(a.GetPathDownload(QStringLiteral("CLIENTE/SA"))), "Down/CLIENTE_SA");
    EXPECT_EQ(base.relativeFilePath(a.GetPathDownload(QStringLiteral(".."))), "Down/_");
}
