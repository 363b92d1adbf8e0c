/*
 * Checks business-rule validation, file naming and saving, signing hooks and logging, the initial
 * values a new document takes from the configuration, the code converters, and the folders for
 * events and voidings. The Documento fixture configures SP, homologation and per-year folders,
 * then fills a road CT-e and generates its XML so the document has a key. Tests corrupt fields,
 * save or sign the document and then check messages, files on disk and calls to the component's
 * callbacks.
 */
#include "DocumentosExemplo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

// Members are built in declaration order: home, then fisc, then doc. doc is a reference to the
// item Add returns from fisc's collection.
class Documento : public ::testing::Test {
protected:
    void SetUp() override
    {
        fisc.Configuracoes.WebServices.setUF(QStringLiteral("SP"));
        fisc.Configuracoes.WebServices.Ambiente = TFiscTipoAmbiente::taHomologacao;
        fisc.Configuracoes.Arquivos.PathCTe = home.filePath(QStringLiteral("Autorizadas"));
        fisc.Configuracoes.Arquivos.SepararPorAno = true;
        teste::PreencheCTeRodoviario(doc.CTe);
        doc.GerarXML();
    }
    QTemporaryDir home;
    TFiscCTe fisc{home.path()};
    Conhecimento& doc = fisc.Conhecimentos.Add();
};

}  // namespace

TEST_F(Documento, RegrasDeNegocioAtendidas)
{
    QString erros;
    EXPECT_TRUE(fisc.Conhecimentos.ValidarRegrasdeNegocios(erros)) << erros.toStdString();
    EXPECT_TRUE(erros.isEmpty());
}

// Each case restores the copy, then breaks one field. Without gerarDeNovo the key keeps its old
// value. For example, nCT 124 no longer matches the 000000123 in the key. The message must start
// with the case's rejection code.
TEST_F(Documento, CadaRegraDeNegocioFalha)
{
    struct Caso {
        std::function<void(TCTe&)> estraga;
        bool gerarDeNovo;  // the key follows the change
        const char* codigo;
    };
    const Caso casos[] = {
        {[](TCTe& c) { c.ide.nCT = 124; }, false, "502-Rejeição"},
        {[](TCTe& c) { c.ide.cCT = c.ide.nCT; }, true, "897-Rejeição"},
        {[](TCTe& c) { c.ide.tpAmb = TFiscTipoAmbiente::taProducao; }, false, "252-Rejeição"},
        {[](TCTe& c) { c.ide.serie = 890; }, true, "503-Rejeição"},
        {[](TCTe& c) { c.emit.enderEmit.cMun = 3304557; }, false, "226-Rejeição"},
    };
    const TCTe original = doc.CTe;
    for (const Caso& c : casos) {
        doc.CTe = original;
        c.estraga(doc.CTe);
        if (c.gerarDeNovo)
            doc.GerarXML();
        EXPECT_FALSE(doc.ValidarRegrasdeNegocios()) << c.codigo;
        // A header line and one rejection split on CRLF into exactly two parts, so the
        // per-document message has no trailing CRLF.
        const QStringList linhas = doc.ErroRegrasdeNegocios.split(QStringLiteral("\r\n"));
        ASSERT_EQ(linhas.size(), 2) << doc.ErroRegrasdeNegocios.toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("Erro(s) nas Regras de negócios do Conhecimento: ") +
                                 QString::number(doc.CTe.ide.nCT));
        EXPECT_TRUE(linhas[1].startsWith(QString::fromUtf8(c.codigo))) << linhas[1].toStdString();
    }
    // The document keeps the last case's change, so the collection check fails. Its text ends with
    // CRLF.
    QString erros;
    EXPECT_FALSE(fisc.Conhecimentos.ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.endsWith(QStringLiteral("\r\n")));
}

// The expected path is Autorizadas, then the current year, then the key followed by -cte.xml. The
// saved file matches XMLOriginal byte for byte.
TEST_F(Documento, GravaNaPastaDoAnoComONomeDaChave)
{
    ASSERT_TRUE(doc.GravarXML());
    const QString esperado =
        QDir(home.filePath(QStringLiteral("Autorizadas")))
            .filePath(QString::number(QDate::currentDate().year()) + u'/' + doc.NumID() + QStringLiteral("-cte.xml"));
    EXPECT_EQ(QDir::cleanPath(doc.NomeArq), QDir::cleanPath(esperado));
    QFile f(esperado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), doc.XMLOriginal());

    // a name without folder goes to the given one; the collection saves every item
    ASSERT_TRUE(fisc.Conhecimentos.GravarXML(home.filePath(QStringLiteral("copia.xml"))));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("copia.xml"))));
}

// A document added without generating XML has no key, so the file name cannot be built and an
// exception is raised.
TEST_F(Documento, SemChaveNaoGrava)
{
    Conhecimento& vazio = fisc.Conhecimentos.Add();
    try {
        vazio.CalcularNomeArquivo();
        FAIL();
    } catch (const EFiscCTeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("ID Inválido. Impossível Salvar XML"));
    }
}

// The Assinador hook replaces the built-in signer, and it is called once with the root "CTe" and
// the signed element "infCte". It returns the XML unchanged, so no signature values are read back
// and DigestValue stays empty.
TEST_F(Documento, AssinadorProprioDoComponente)
{
    int chamadas = 0;
    fisc.AntesDeAssinar = [&](const TCTe& c) { EXPECT_EQ(c.ide.nCT, 123); };
    fisc.Assinador = [&](const QString& xml, const QString& documento, const QString& assinado) {
        ++chamadas;
        EXPECT_EQ(documento, "CTe");
        EXPECT_EQ(assinado, "infCte");
        return xml;  // no signature element: nothing to read back
    };
    fisc.Configuracoes.Arquivos.Salvar = true;
    doc.Assinar();
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(doc.CTe.signature.DigestValue.isEmpty());
    EXPECT_EQ(doc.XMLAssinado(), doc.XMLOriginal());
    // saving on and not restricted to processed documents: saved when signing
    EXPECT_TRUE(QFile::exists(
        QDir(home.filePath(QStringLiteral("Autorizadas")))
            .filePath(QString::number(QDate::currentDate().year()) + u'/' + doc.NumID() + QStringLiteral("-cte.xml"))));
}

// A regular file named "bloqueio" stops the folder "bloqueio/sub" from being created. OnGerarLog
// sees both failures. When tratado is left false, GravarXML throws. When it is set true, GravarXML
// returns false instead.
TEST_F(Documento, ErroAoGravarVaiAoLog)
{
    QFile bloqueio(home.filePath(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString pasta = home.filePath(QStringLiteral("bloqueio/sub"));
    QStringList log;
    bool tratar = false;
    fisc.OnGerarLog = [&](const QString& mensagem, bool& tratado) {
        log << mensagem;
        tratado = tratar;
    };
    EXPECT_THROW(doc.GravarXML({}, pasta), EFiscException);
    tratar = true;
    EXPECT_FALSE(doc.GravarXML({}, pasta));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("ERRO: Erro ao salvar."))) << log[0].toStdString();
}

// Add copies the model, environment and emission form from the configuration. teSVCSP is written
// as "8". With no PathCTe set, the default folder is Docs under the home, returned with a trailing
// separator that chopped(1) removes. SepararPorModelo appends CTeOS.
TEST(Conhecimento, ValoresIniciaisVemDaConfiguracao)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    fisc.Configuracoes.setModeloDF(TModeloCTe::moCTeOS);
    fisc.Configuracoes.WebServices.Ambiente = TFiscTipoAmbiente::taProducao;
    fisc.Configuracoes.Geral.FormaEmissao = TFiscTipoEmissao::teSVCSP;
    const Conhecimento& c = fisc.Conhecimentos.Add();
    EXPECT_EQ(c.CTe.ide.mod, 67);
    EXPECT_DOUBLE_EQ(c.CTe.infCTe.versao, 4.00);
    EXPECT_EQ(c.CTe.ide.tpAmb, TFiscTipoAmbiente::taProducao);
    EXPECT_EQ(c.CTe.ide.tpEmis, TFiscTipoEmissao::teSVCSP);
    EXPECT_EQ(c.CTe.ide.tpCTe, TpcteTipoCTe::tcNormal);
    EXPECT_EQ(c.CTe.ide.indGlobalizado, TIndicador::tiNao);
    EXPECT_EQ(c.CTe.infCTeNorm.infCteSub.indAlteraToma, TIndicador::tiNao);
    EXPECT_EQ(EnumToStr(c.CTe.ide.tpEmis), "8");
    EXPECT_EQ(QDir(home.path())
                  .relativeFilePath(
                      fisc.Configuracoes.Arquivos.GetPathCTe({}, {}, QDateTime(QDate(2026, 1, 2), QTime())).chopped(1)),
              "Docs");
    fisc.Configuracoes.Arquivos.SepararPorModelo = true;
    EXPECT_TRUE(QDir::cleanPath(fisc.Configuracoes.Arquivos.GetPathCTe()).endsWith(QStringLiteral("Docs/CTeOS")));
}

// The overload taking ok reports an unknown code by setting it false. The overload without ok
// throws with the field name and the quoted value.
TEST(Conhecimento, ConversoresDeCodigo)
{
    EXPECT_EQ(StrToEnum<TpcteTipoCTe>(QStringLiteral("3")), TpcteTipoCTe::tcSubstituto);
    EXPECT_EQ(StrToEnum<TpcteTipoServico>(QStringLiteral("6")), TpcteTipoServico::tsTranspPessoas);
    EXPECT_EQ(StrToEnum<UnidMed>(QStringLiteral("05")), UnidMed::uMMBTU);
    EXPECT_EQ(StrToEnum<TCSTIcms>(QStringLiteral("SN")), TCSTIcms::cstICMSSN);
    EXPECT_EQ(EnumToStr(TpcteDirecao::drOeste), "O");
    bool ok = true;
    StrToEnum<TpcteTomador>(ok, QStringLiteral("5"));
    EXPECT_FALSE(ok);
    try {
        StrToEnum<TpcteRetira>(QStringLiteral("S"));
        FAIL();
    } catch (const EFiscException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Valor inválido para retira: \"S\""));
    }
}

// Reading XMLAssinado on an unsigned document signs it first.
TEST(Conhecimento, LerOXmlAssinadoAssinaQuandoVazio)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    teste::ConfiguraComponente(fisc);
    Conhecimento& c = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(c.CTe);
    EXPECT_FALSE(c.Assinado());
    EXPECT_TRUE(c.XMLAssinado().contains(QStringLiteral("<SignatureValue>")));
    EXPECT_TRUE(c.Assinado());
}

// An empty collection fails with its own message. After the signed text is edited, verification
// fails. The collection's error is the document's ErroValidacao followed by CRLF.
TEST(Conhecimento, VerificarAssinaturaAcusaAlteracao)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    teste::ConfiguraComponente(fisc);
    QString erros;
    EXPECT_FALSE(fisc.Conhecimentos.VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhum CTe carregado"));

    Conhecimento& c = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(c.CTe);
    const QString assinado = c.XMLAssinado();
    EXPECT_TRUE(fisc.Conhecimentos.VerificarAssinatura(erros)) << erros.toStdString();
    QString alterado = assinado;
    alterado.replace(QStringLiteral("<vTPrest>1500.50</vTPrest>"), QStringLiteral("<vTPrest>1.50</vTPrest>"));
    ASSERT_NE(alterado, assinado);
    c.setXMLOriginal(alterado);
    EXPECT_FALSE(fisc.Conhecimentos.VerificarAssinatura(erros));
    EXPECT_FALSE(c.ErroValidacao.isEmpty());
    EXPECT_EQ(erros, c.ErroValidacao + QStringLiteral("\r\n"));
}

// Both folders get a year subfolder. AdicionarLiteral adds "Evento/<event name>" for events and
// "Inu" for voidings.
TEST(Conhecimento, PastasDeEventosEInutilizacoes)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    TArquivosConfCTe& a = fisc.Configuracoes.Arquivos;
    a.PathEvento = home.filePath(QStringLiteral("Eventos"));
    a.PathInu = home.filePath(QStringLiteral("Inutilizadas"));
    a.SepararPorAno = true;
    const QDateTime data(QDate(2026, 3, 4), QTime(10, 0));
    const QDir base(home.path());
    EXPECT_EQ(base.relativeFilePath(a.GetPathEvento(QStringLiteral("CCe"), {}, {}, data)), "Eventos/2026");
    EXPECT_EQ(base.relativeFilePath(a.GetPathInu({}, {}, data)), "Inutilizadas/2026");
    a.AdicionarLiteral = true;
    EXPECT_EQ(base.relativeFilePath(a.GetPathEvento(QStringLiteral("CCe"), {}, {}, data)), "Eventos/2026/Evento/CCe");
    EXPECT_EQ(base.relativeFilePath(a.GetPathInu({}, {}, data)), "Inutilizadas/2026/Inu");
}
