/*
 * Tests the INI reader and writer, path joining and the Windows-1252 helpers. ArquivoIni is built
 * over a file path. le reads a value with an optional default, grava writes back into the file
 * while keeping everything it does not change, and temChave checks whether a key is present.
 */
#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"
#include "comum/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// Reads the raw bytes; a file that cannot be opened gives an empty array, which then fails the
// comparison.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(ArquivoIniTest, SecoesEChavesSemDiferencaDeCaixaEConteudoPreservado)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("cnfquiral.ini"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "; configurado pelo sistema de vendas\r\n[ConfiguracaoLocal]\r\nSERVIDOR = 10.0.0.1 \r\n"
        "CaminhoBanco=\"C:\\Dados\\BANCO.GDB\"\r\n\r\n[Outro]\r\nX=1\r\n");
    f.close();

    ArquivoIni ini(caminho);
    // Section and key match regardless of case, spaces around the value are dropped, and the
    // quotes around CaminhoBanco are removed.
    EXPECT_EQ(ini.le(QStringLiteral("configuracaolocal"), QStringLiteral("servidor")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(ini.le(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("CaminhoBanco")),
              QStringLiteral("C:\\Dados\\BANCO.GDB"));
    EXPECT_EQ(ini.le(QStringLiteral("Nada"), QStringLiteral("X"), QStringLiteral("padrão")), QStringLiteral("padrão"));

    // Writing through a differently cased name updates the existing line. That line keeps its
    // key's original case and loses the spaces around "=".
    ini.grava(QStringLiteral("CONFIGURACAOLOCAL"), QStringLiteral("servidor"), QStringLiteral("srv"));
    ini.grava(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("Usuario"), QStringLiteral("JOSÉ"));
    ini.grava(QStringLiteral("REFORMA_FISCAL"), QStringLiteral("ATIVARCALCULO"), QStringLiteral("0"));

    // The new key goes at the end of its section, before the blank line, and the new section goes
    // at the end of the file. The comment and the CRLF endings are kept, and the accented letter
    // is written as a single Windows-1252 byte.
    EXPECT_EQ(conteudo(caminho),
              QByteArray("; configurado pelo sistema de vendas\r\n[ConfiguracaoLocal]\r\nSERVIDOR=srv\r\n"
                         "CaminhoBanco=\"C:\\Dados\\BANCO.GDB\"\r\nUsuario=JOS\xC9\r\n\r\n[Outro]\r\nX=1\r\n"
                         "[REFORMA_FISCAL]\r\nATIVARCALCULO=0\r\n"));
    EXPECT_EQ(ini.le(QStringLiteral("configuracaolocal"), QStringLiteral("USUARIO")), QStringLiteral("JOSÉ"));
}

TEST(ArquivoIniTest, ArquivoAusenteLeVazio)
{
    ArquivoIni ini(QStringLiteral("/nao/existe/arquivo.ini"));
    EXPECT_TRUE(ini.le(QStringLiteral("A"), QStringLiteral("B")).isEmpty());
    EXPECT_FALSE(ini.temChave(QStringLiteral("A"), QStringLiteral("B")));
}

TEST(CaminhosTest, CombinaComoOSistema)
{
    // Backslashes in the relative part become slashes, a trailing slash on the base is not
    // doubled, and an absolute second part replaces the base.
    EXPECT_EQ(combinaCaminho(QStringLiteral("/pdf"), QStringLiteral("CTe\\202603\\CTe")),
              QStringLiteral("/pdf/CTe/202603/CTe"));
    EXPECT_EQ(combinaCaminho(QStringLiteral("/pdf/"), QStringLiteral("x")), QStringLiteral("/pdf/x"));
    EXPECT_EQ(combinaCaminho(QStringLiteral("/pdf"), QStringLiteral("/abs")), QStringLiteral("/abs"));
    // Text with ç, ã and € must survive a round trip through Windows-1252 bytes.
    EXPECT_EQ(deUtf8OuWindows1252(paraWindows1252(QStringLiteral("Operação €"))), QStringLiteral("Operação €"));
}

}  // namespace
