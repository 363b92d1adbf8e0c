/*
 * Runs the built tarvo program as a child process against a training home that is prepared once
 * for the whole suite. It also checks that a real home neither trusts the training authority nor
 * is taken for a training home. SetUpTestSuite keeps the result of the preparation, and each test
 * first asserts it succeeded. Each child gets its own XDG_DATA_HOME, so certificate stores land in
 * temporary folders. valor reads the home's database through the connection settings stored in
 * that home. The issuing test runs its send, PDF and cancel steps on the same CT-e in that order,
 * because the later steps act on the one sent.
 */
#include "Pki.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/ConfiguracaoLocal.h"
#include "support/Ambiente.h"
#include "support/HomeTemporaria.h"
#include "treino/HomeTreino.h"
#include "treino/SimuladorTreino.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

using Execucao = ResultadoProcesso;

QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

QString script()
{
    // The SEFAZ simulator script, located in the source tree.
    return QDir(pastaFontes()).filePath(QStringLiteral("tests/sefaz/sefaz_sim.py"));
}

// One training home for the suite (preparing it makes a database), in a user's data folder of
// its own that also holds a real home.
class TreinoTest : public ::testing::Test {
protected:
    // The preparation runs once here; a failure is reported by each test through preparacao, not
    // by this function.
    static void SetUpTestSuite()
    {
        dados = new QTemporaryDir;
        home = QDir(dados->path()).filePath(QStringLiteral("treino"));
        preparacao = new Execucao(
            tarvo({QStringLiteral("--home"), home, QStringLiteral("treino"), QStringLiteral("--preparar-somente")}));
    }
    static void TearDownTestSuite()
    {
        delete preparacao;
        delete dados;
    }

    // An empty xdg makes the suite's temporary folder the user's data folder. The admin user,
    // password and reference data folder are passed through the environment, and stdout and stderr
    // are merged into the returned text.
    static Execucao tarvo(const QStringList& argumentos, const QString& xdg = {})
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), xdg.isEmpty() ? dados->path() : xdg);
        ambiente.insert(QStringLiteral("TARVO_ADMIN_USUARIO"), QStringLiteral("treino"));
        ambiente.insert(QStringLiteral("TARVO_ADMIN_SENHA"), QStringLiteral("abc123"));
        ambiente.insert(QStringLiteral("TARVO_REFDATA"), pastaRefData());
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QDir(pastaBinarios()).filePath(QStringLiteral("src/app/tarvo")), argumentos);
        // A timeout after four minutes records a failure but still returns, with whatever output
        // was read.
        EXPECT_TRUE(processo.waitForFinished(240000));
        return {processo.exitCode(), QString::fromUtf8(processo.readAll())};
    }
    static Execucao treino(const QStringList& comando)
    {
        return tarvo(QStringList{QStringLiteral("--home"), home, QStringLiteral("treino")} + comando);
    }
    static QVariant valor(const QString& sql)
    {
        // A new connection is opened for each query, using the settings stored in the home at that
        // moment.
        db::Conexao conexao(ConfiguracaoLocal::le(home).conexao());
        conexao.conecta();
        return db::valorUnico(conexao, sql);
    }
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Suite-wide state, created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline QTemporaryDir* dados = nullptr;
    static inline QString home;
    static inline Execucao* preparacao = nullptr;
};

TEST_F(TreinoTest, PreparaUmaVezAPastaDeTreinoEAReaproveita)
{
    ASSERT_EQ(preparacao->codigo, 0) << preparacao->saida.toStdString();
    const treino::PastasTreino pastas(home);
    EXPECT_TRUE(treino::EhHomeTreino(home));

    // The authority signs the server's certificate; only the training home trusts it.
    const QString ca = QDir(pastas.pki).filePath(QStringLiteral("ca.pem"));
    // Succeeds only if ca.pem issued servidor.pem for server use.
    const ResultadoProcesso verificacao =
        Openssl({QStringLiteral("verify"), QStringLiteral("-CAfile"), ca, QStringLiteral("-purpose"),
                 QStringLiteral("sslserver"), QDir(pastas.pki).filePath(QStringLiteral("servidor.pem"))});
    EXPECT_EQ(verificacao.codigo, 0) << verificacao.saida.toStdString();
    // The authority's private key is not left in the home, and the server key cannot be read by
    // the group or by others.
    EXPECT_FALSE(QFile::exists(QDir(pastas.pki).filePath(QStringLiteral("ca.key"))));
    // The installation's trust chain file contains the training CA's certificate.
    EXPECT_TRUE(conteudo(seguranca::ArquivoCadeiaInstalacao(home)).contains(conteudo(ca).trimmed()));
    EXPECT_EQ(QFile(QDir(pastas.pki).filePath(QStringLiteral("servidor.key"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // The demo company in homologation, its certificate in the training program's own store only.
    const QString cnpj = valor(QStringLiteral("SELECT CNPJ_EMP FROM EMPRESA WHERE COD_EMP = 1")).toString();
    EXPECT_TRUE(documento::CnpjValido(cnpj)) << cnpj.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT AMBIENTE FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toInt(), 1);
    // Exactly one certificate is in the store under the training home's own user folder. It
    // matches the company's CNPJ and the serial stored in PARAMETROS_CTE, while the store under
    // the suite's data folder stays empty.
    const auto certificados =
        seguranca::RepositorioCertificados(QDir(pastas.usuario).filePath(QStringLiteral("tarvo/certificados/My")))
            .Listar();
    ASSERT_EQ(certificados.size(), 1);
    EXPECT_EQ(certificados.first().CNPJ, cnpj);
    EXPECT_EQ(valor(QStringLiteral("SELECT CERTIFICADO_SERIE FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toString(),
              certificados.first().NumeroSerie);
    EXPECT_TRUE(
        seguranca::RepositorioCertificados(QDir(dados->path()).filePath(QStringLiteral("tarvo/certificados/My")))
            .Listar()
            .isEmpty());

    // Counts of clients, employees, vehicles and CT-e joined into one string. RDB$DATABASE is the
    // single-row system table of Firebird.
    const QString cadastros = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM CLIENTE) || '/' || (SELECT COUNT(*) FROM FUNCIONARIO) || '/' || "
        "(SELECT COUNT(*) FROM VEICULOS) || '/' || (SELECT COUNT(*) FROM CTE) FROM RDB$DATABASE");
    EXPECT_EQ(valor(cadastros).toString(), QStringLiteral("3/2/2/2"));

    // Preparing a second time must add no records and must leave ca.pem byte for byte as it was,
    // so the authority is not regenerated.
    const Execucao denovo = treino({QStringLiteral("--preparar-somente")});
    EXPECT_EQ(denovo.codigo, 0) << denovo.saida.toStdString();
    EXPECT_EQ(valor(cadastros).toString(), QStringLiteral("3/2/2/2"));
    EXPECT_EQ(conteudo(ca), conteudo(QDir(pastas.pki).filePath(QStringLiteral("ca.pem"))));
}

TEST_F(TreinoTest, EmiteImprimeComAvisoECancelaContraOSimuladorLocal)
{
    ASSERT_EQ(preparacao->codigo, 0) << preparacao->saida.toStdString();
    // Sends CT-e 1 of company 1 through the simulator; a non-empty ENVIO_CHAVE shows that the key
    // was recorded.
    Execucao r = treino({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"),
                         QStringLiteral("1"), QStringLiteral("--cod"), QStringLiteral("1"), QStringLiteral("--sim")});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Simulador da SEFAZ do treinamento em https://127.0.0.1:")));
    EXPECT_FALSE(valor(QStringLiteral("SELECT ENVIO_CHAVE FROM CTE WHERE COD = 1")).toString().isEmpty());

    // The simulator stopped with the program; every address of the home's tables is local.
    const QString ambiente = QDir(treino::PastasTreino(home).simulador).filePath(QStringLiteral("ambiente.txt"));
    // ambiente.txt is gone once the program has exited, and neither service table names a host
    // outside this machine.
    EXPECT_FALSE(QFile::exists(ambiente));
    for (const char* tabela : {"FiscCTeServicos.ini", "FiscMDFeServicos.ini"})
        EXPECT_EQ(
            treino::EnderecoForaDaMaquina(QString::fromUtf8(conteudo(QDir(home).filePath(QLatin1String(tabela))))),
            QString());

    // The PDF takes the key's name in the folder of the name given.
    const QDir pastaPdf(QDir(dados->path()).filePath(QStringLiteral("pdf")));
    ASSERT_TRUE(pastaPdf.mkpath(QStringLiteral(".")));
    r = treino({QStringLiteral("cte"), QStringLiteral("pdf"), QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--cod"), QStringLiteral("1"), QStringLiteral("--arquivo"),
                pastaPdf.filePath(QStringLiteral("dacte.pdf"))});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    // The file asked for as dacte.pdf is written under a name ending in -cte.pdf, and exactly one
    // such file must exist.
    const QStringList pdfs = pastaPdf.entryList({QStringLiteral("*-cte.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = pastaPdf.filePath(pdfs.first());
    // The "-" argument makes pdftotext write the text to stdout, where Executa collects it.
    const ResultadoProcesso texto = Executa(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.saida.contains(treino::AvisoTreinamento())) << texto.saida.toStdString();

    // Cancels the same CT-e; the cancelled flag is stored as "S".
    r = treino({QStringLiteral("cte"), QStringLiteral("cancelar"), QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--cod"), QStringLiteral("1"), QStringLiteral("--sim")});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT ENVIO_STATUS_CANCELADO FROM CTE WHERE COD = 1")).toString(),
              QStringLiteral("S"));
}

// A real home, its company issuing with a certificate of the test authority, pointed at a
// simulator serving with the training authority's certificate: the server is not trusted.
TEST_F(TreinoTest, HomeRealNaoConfiaNaAutoridadeDoTreino)
{
    ASSERT_EQ(preparacao->codigo, 0) << preparacao->saida.toStdString();
    QTemporaryDir pastaSimulador;
    // -B stops Python from writing bytecode files. The simulator is started with the training
    // home's PKI folder and an idle time of 300.
    const ResultadoProcesso inicio = Executa(
        python(), {QStringLiteral("-B"), script(), QStringLiteral("iniciar"), QStringLiteral("--pasta"),
                   pastaSimulador.path(), QStringLiteral("--pki"), treino::PastasTreino(home).pki,
                   QStringLiteral("--refdata"), pastaRefData(), QStringLiteral("--ocioso"), QStringLiteral("300")});
    ASSERT_EQ(inicio.codigo, 0) << inicio.saida.toStdString();

    HomeTemporaria real;
    QTemporaryDir usuario;
    // The test company certificate is imported into a separate user folder, which is later passed
    // as XDG_DATA_HOME to the status call.
    const auto certificado =
        seguranca::RepositorioCertificados(QDir(usuario.path()).filePath(QStringLiteral("tarvo/certificados/My")))
            .ImportarArquivo(ArquivoPki(QStringLiteral("empresa.pfx")), senhaPfx());
    real.executa(
        QStringLiteral("UPDATE EMPRESA SET CNPJ_EMP = '11222333000181', EST_EMP = 'SP', TIPO_EMP = 1 "
                       "WHERE COD_EMP = 1"));
    real.executa(
        QStringLiteral("UPDATE PARAMETROS_CTE SET SENHA = :senha, CERTIFICADO_SERIE = :serie WHERE COD_EMP = 1"),
        {{QStringLiteral("senha"), senhaPfx()}, {QStringLiteral("serie"), certificado.NumeroSerie}});
    // The simulator's service table replaces the real home's CT-e table, so the status query goes
    // to the simulator.
    QFile::copy(QDir(pastaSimulador.path()).filePath(QStringLiteral("servicos.ini")),
                real.arquivo(QStringLiteral("FiscCTeServicos.ini")));

    const Execucao r = tarvo({QStringLiteral("--home"), real.pasta(), QStringLiteral("cte"), QStringLiteral("status"),
                              QStringLiteral("--empresa"), QStringLiteral("1")},
                             usuario.path());
    // The simulator is stopped before the checks, so that a failing check does not leave it
    // running.
    Executa(python(), {QStringLiteral("-B"), script(), QStringLiteral("parar"), QStringLiteral("--pasta"),
                       pastaSimulador.path()});
    // The status call has to end with code 5 and report the untrusted server certificate as the
    // cause.
    EXPECT_EQ(r.codigo, 5) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[CAUSA] O certificado do servidor não é confiável")))
        << r.saida.toStdString();
    EXPECT_FALSE(treino::EhHomeTreino(real.pasta()));

    // Nor is a real home ever taken for a training one.
    const Execucao recusa = tarvo({QStringLiteral("--home"), real.pasta(), QStringLiteral("treino")});
    EXPECT_EQ(recusa.codigo, 1);
    EXPECT_TRUE(recusa.saida.contains(QStringLiteral("não é de treinamento"))) << recusa.saida.toStdString();
}

TEST(TabelaServicosTreino, SoEnderecosDestaMaquina)
{
    const struct {
        const char* tabela;
        const char* fora;
    } casos[] = {
        {"[CTe_SP_H]\nCTeStatusServico_4.00=https://127.0.0.1:4431/cte/SP_H/CTeStatusServicoV4\n"
         "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\n[CTe_AP_H]\nUsar=CTe_SP_H\n",
         ""},
        {"[X]\nA=https://localhost:1/a\nB=https://[::1]:2/b\n", ""},
        {"[X]\nA=https://127.0.0.1:1/a\nB=https://cte.svrs.rs.gov.br/ws/x.asmx\n",
         "https://cte.svrs.rs.gov.br/ws/x.asmx"},
        {"[X]\nA=https://127.0.0.1.exemplo.com/a\n", "https://127.0.0.1.exemplo.com/a"},
        {"[X]\nA=/caminho/sem/servidor\n", "/caminho/sem/servidor"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(treino::EnderecoForaDaMaquina(QString::fromLatin1(c.tabela)), QString::fromLatin1(c.fora))
            << c.tabela;
}

}  // namespace
