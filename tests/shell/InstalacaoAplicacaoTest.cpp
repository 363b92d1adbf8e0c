/*
 * Checks that the HomeTemporaria set-up gives a database with the version row, first company,
 * parameters and administrator, plus the expected files and folders. Reference tables must match
 * the row counts of the CSV files in the reference data. A second run over the same home adds
 * nothing. An invalid administrator leaves no database behind.
 */
#include "shell/InstalacaoAplicacao.h"
#include "support/Ambiente.h"
#include "support/HomeTemporaria.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tarvo;

namespace {

// Counts the non-empty lines of a reference CSV minus the header, so a header plus 3 rows gives 3.
// A file that cannot be opened reads as empty and gives -1.
int linhasDeDados(const QString& csv)
{
    QFile f(teste::pastaRefData() + QStringLiteral("/data/") + csv);
    f.open(QIODevice::ReadOnly);
    return int(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 1;
}

TEST(InstalacaoAplicacaoTest, BancoNovoRecebeEstruturaPrimeirasLinhasEReferencias)
{
    teste::HomeTemporaria home;
    // The VERSAO row, joined as version dot release, must equal the program's own version text.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NUM_VERSAO||'.'||NUM_RELEASE FROM VERSAO")).toString(),
              InstalacaoAplicacao::versaoPrograma().texto());
    EXPECT_EQ(home.valor(QStringLiteral("SELECT RAZAO_EMP FROM EMPRESA WHERE COD_EMP = 1")).toString(),
              QStringLiteral("EMPRESA TESTE"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE COD_EMP = 1")).toInt(), 1);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toInt(), 1);
    // The administrator must belong to a super group and be linked to company 1.
    EXPECT_EQ(home.valor(QStringLiteral(
                             "SELECT G.SUPER_GRUPO FROM USUARIO U JOIN GRUPO_USUARIO G ON G.COD_GRUPO = U.COD_GRUPO "
                             "JOIN EMPRESA_USUARIO E ON E.COD_USU = U.COD_USU AND E.COD_EMP = 1 "
                             "WHERE U.NOME_USU = 'ADMIN' AND U.SENHA_USU = 's3nh4'"))
                  .toString(),
              QStringLiteral("S"));

    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM MUNICIPIOS")).toInt(),
              linhasDeDados(QStringLiteral("municipios.csv")));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM PAISES")).toInt(),
              linhasDeDados(QStringLiteral("paises.csv")));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CFOP")).toInt(),
              linhasDeDados(QStringLiteral("cfop.csv")));
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT DESCRICAO || '/' || UF FROM MUNICIPIOS WHERE CODIGO_MUNICIPIO = 3550308"))
            .toString(),
        QStringLiteral("São Paulo/SP"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT DESCRICAO FROM PAISES WHERE COD = 153")).toString(),
              QStringLiteral("ALAND, ILHAS"));

    // Schemas, the correction-letter script, the version file, the ini and the Log, XML and PDF
    // folders must all exist in the home.
    for (const char* arquivo : {"SchemasCTe/cte_v4.00.xsd", "SchemasMDFe/mdfe_v3.00.xsd", "SCRIPTS/CartaCorrecao.sql",
                                "versaoCTE.txt", "cnfquiral.ini", "Log", "XML", "PDF"})
        EXPECT_TRUE(QFileInfo::exists(home.arquivo(QString::fromLatin1(arquivo)))) << arquivo;

    // A second run on the same home changes nothing and asks for no administrator.
    InstalacaoAplicacao(home.pasta(), teste::pastaRefData())
        .executa([]() -> Administrador { throw std::logic_error("administrador pedido de novo"); },
                 [](const QString&) {});
    // These counts, taken after the second run, must still match a single installation.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM VERSAO")).toInt(), 1);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM MUNICIPIOS")).toInt(),
              linhasDeDados(QStringLiteral("municipios.csv")));
}

// The supplier returns an administrator that the installer refuses with runtime_error, and no
// Database/BANCO.GDB may remain afterwards.
TEST(InstalacaoAplicacaoTest, AdministradorInvalidoNaoDeixaBancoPelaMetade)
{
    // A plain temporary folder, so nothing is installed before this run.
    QTemporaryDir pasta;
    InstalacaoAplicacao instalacao(pasta.path(), teste::pastaRefData());
    const auto semProgresso = [](const QString&) {};
    EXPECT_THROW(instalacao.executa(
                     [] {
                         return Administrador{QStringLiteral("admin"), QStringLiteral("longa-demais")};
                     },
                     semProgresso),
                 std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("Database/BANCO.GDB"))));
}

}  // namespace
