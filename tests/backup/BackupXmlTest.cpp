/*
 * Tests the monthly XML and PDF backup. SetUp points the context's authorized CT-e and MDF-e
 * folders inside the home, plants files from several months, and sets options for March 2024
 * written to a temporary folder. The tests check which files land in the month's XML and PDF
 * archives, that a second run gives the same archives, and how the destination's other files fare.
 * They also check the refusal messages for incomplete choices or a month with no files, and the
 * e-mail prepared for the archives.
 */
#include "BackupComBanco.h"
#include "backup/ArquivoZip.h"
#include "backup/BackupXml.h"
#include "shell/Contexto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;

namespace {

class BackupXmlTest : public teste::BackupComBanco {
protected:
    void SetUp() override
    {
        BackupComBanco::SetUp();
        Contexto& ctx = contexto();
        ctx.vPastaCTeAutorizadas = home->arquivo(QStringLiteral("XML/11222333000181/CTe/Autorizadas/"));
        ctx.vPastaMDFeAutorizadas = home->arquivo(QStringLiteral("XML/11222333000181/MDFe/Autorizadas/"));
        // Of the four CT-e XMLs planted, the expected archive holds only the first two. Files in a
        // month subfolder are included as well.
        cria(ctx.vPastaCTeAutorizadas + QStringLiteral("2024/35240311222333000181570010000000011000000010-cte.xml"));
        cria(ctx.vPastaCTeAutorizadas + QStringLiteral("2024/03/35240311222333000181570010000000021000000020-cte.xml"));
        cria(ctx.vPastaCTeAutorizadas + QStringLiteral("2024/35240211222333000181570010000000031000000030-cte.xml"));
        cria(ctx.vPastaCTeAutorizadas + QStringLiteral("2023/35230311222333000181570010000000041000000040-cte.xml"));
        cria(ctx.vPastaMDFeAutorizadas + QStringLiteral("2024/35240311222333000181580010000000011000000010-mdfe.xml"));
        // PDFs live under a separate PDF tree, with their own folder layout per document type.
        cria(home->arquivo(
            QStringLiteral("PDF/11222333000181/CTe/202403/CTe/35240311222333000181570010000000011000000010-cte.pdf")));
        cria(home->arquivo(
            QStringLiteral("PDF/11222333000181/MDFe/35240311222333000181580010000000011000000010-mdfe.pdf")));
        opcoes.ano = 2024;
        opcoes.mes = 3;
        opcoes.destino = destino.path();
    }
    static void cria(const QString& caminho)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // Each file holds its own path, so contents are non-empty and differ between files.
        arquivo.write(caminho.toUtf8());
    }
    static QStringList entradas(const QString& arquivo)
    {
        QStringList lista = backup::ArquivoZip(arquivo, backup::ArquivoZip::Modo::Le).entradas();
        // Sorted so the comparison ignores the order of entries in the archive.
        lista.sort();
        return lista;
    }

    QTemporaryDir destino;
    backup::OpcoesBackupXml opcoes;
};

TEST_F(BackupXmlTest, ArquivosDoMesDeCteEMdfeNosArquivosDoMesIguaisACadaGeracao)
{
    cria(destino.filePath(QStringLiteral("anotacoes.txt")));
    // After each run, 202402_XML.zip is gone from the listing while anotacoes.txt stays.
    cria(destino.filePath(QStringLiteral("202402_XML.zip")));
    backup::BackupXml backupXml(*dm);
    const QStringList xmls = {QStringLiteral("35240311222333000181570010000000011000000010-cte.xml"),
                              QStringLiteral("35240311222333000181570010000000021000000020-cte.xml"),
                              QStringLiteral("35240311222333000181580010000000011000000010-mdfe.xml")};
    const QStringList pdfs = {QStringLiteral("35240311222333000181570010000000011000000010-cte.pdf"),
                              QStringLiteral("35240311222333000181580010000000011000000010-mdfe.pdf")};
    // The second run finds the archives already present and must produce the same entries.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        operador.mensagens.clear();
        EXPECT_TRUE(backupXml.GerarBackup(opcoes));
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Backup Concluído!")});
        EXPECT_EQ(entradas(destino.filePath(QStringLiteral("202403_XML.zip"))), xmls);
        EXPECT_EQ(entradas(destino.filePath(QStringLiteral("202403_PDF.zip"))), pdfs);
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("202403_PDF.zip"), QStringLiteral("202403_XML.zip"),
                               QStringLiteral("anotacoes.txt")}));
    }
}

TEST_F(BackupXmlTest, EscolhasIncompletasOuMesSemArquivos)
{
    const struct {
        void (*muda)(backup::OpcoesBackupXml&);
        QString mensagem;
        QString tipo;
    } casos[] = {
        {[](backup::OpcoesBackupXml& o) { o.cte = o.mdfe = false; }, QStringLiteral("Nenhum tipo de XML selecionado!"),
         QStringLiteral("ERRO")},
        {[](backup::OpcoesBackupXml& o) { o.xml = o.pdf = false; },
         QStringLiteral("É necessário selecionar um tipo de arquivo!"), QStringLiteral("ERRO")},
        {[](backup::OpcoesBackupXml& o) { o.destino.clear(); },
         QStringLiteral("Selecione um caminho para salvar o arquivo!"), QStringLiteral("ERRO")},
        {[](backup::OpcoesBackupXml& o) { o.mes = 1; },
         QStringLiteral("A T E N Ç Ã O! Backup não gerado, não foi encontrado nenhum XML!"), QStringLiteral("INFO")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        backup::OpcoesBackupXml o = opcoes;
        caso.muda(o);
        operador.mensagens.clear();
        EXPECT_FALSE(backup::BackupXml(*dm).GerarBackup(o));
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, caso.mensagem);
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Backup XML"));
        EXPECT_EQ(operador.mensagens[0].tipo, caso.tipo);
        // No refused case writes anything to the destination.
        EXPECT_TRUE(QDir(destino.path()).isEmpty());
    }
}

TEST_F(BackupXmlTest, EmailGeraOsArquivosELembraODestinatario)
{
    backup::BackupXml backupXml(*dm);
    // The surrounding spaces are dropped from the remembered address.
    backupXml.LembraDestinatario(QStringLiteral(" contador@exemplo.com.br "));
    const auto email = backupXml.PreparaEmail(opcoes);
    ASSERT_TRUE(email.has_value());
    const QString razao =
        home->valor(QStringLiteral("SELECT RAZAO_EMP FROM EMPRESA WHERE COD_EMP = 1")).toString().trimmed();
    EXPECT_EQ(email->para, QStringLiteral("contador@exemplo.com.br"));
    EXPECT_EQ(email->assunto, QStringLiteral("Envio de XML - ") + razao);
    // The month appears in capitals and without the cedilla, e.g. mes 3 gives MARCO/2024.
    EXPECT_TRUE(email->mensagem.startsWith(
        QStringLiteral("Segue em anexo o backup do XML referente ao mes de MARCO/2024. Empresa: ") + razao))
        << email->mensagem.toStdString();
    // Preparing the e-mail writes both archives into the destination and lists them PDF first.
    EXPECT_EQ(email->anexos, (QStringList{destino.filePath(QStringLiteral("202403_PDF.zip")),
                                          destino.filePath(QStringLiteral("202403_XML.zip"))}));
}

}  // namespace
