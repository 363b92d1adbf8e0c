/*
 * Tests how backup archives in the configured folder are listed as a tree of days, how an item
 * number maps back to a file, and the restore error for an unknown item. The fixture creates empty
 * files with dated names. arvore lists them through ListaBackups and builds the tree with
 * ArvoreBackups, and textos flattens that tree into lines for comparison.
 */
#include "BackupComBanco.h"
#include "backup/ListaBackups.h"
#include "backup/RestauracaoBanco.h"

#include <QDir>
#include <QFile>

using namespace tarvo;

namespace {

class ListaBackupsTest : public teste::BackupComBanco {
protected:
    // Creates an empty file; only its name matters to the listing.
    void cria(const QString& nome)
    {
        QDir().mkpath(pastaBackup());
        QFile arquivo(pastaBackup() + QLatin1Char('/') + nome);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    QList<backup::DiaBackup> arvore(bool dezDias, const QDate& hoje)
    {
        const auto itens = backup::ListaBackups(*dm, pastaBackup(), dezDias, hoje);
        EXPECT_TRUE(itens.has_value());
        // On a failed listing the EXPECT above has already recorded the failure, and an empty tree
        // is returned so the caller can still compare.
        return itens ? backup::ArvoreBackups(*itens) : QList<backup::DiaBackup>{};
    }
};

QStringList textos(const QList<backup::DiaBackup>& dias)
{
    QStringList lista;
    for (const auto& dia : dias) {
        lista << dia.texto;
        // Files are indented by two spaces under their day, so one flat list shows the nesting.
        for (const auto& arquivo : dia.arquivos)
            lista << QStringLiteral("  ") + arquivo.second;
    }
    return lista;
}

TEST_F(ListaBackupsTest, ArquivosPorDiaOsMaisNovosPrimeiroEFiltroDeDezDias)
{
    QDir().mkpath(pastaBackup());
    EXPECT_TRUE(arvore(false, QDate(2024, 3, 5)).isEmpty()) << "an empty folder gives an empty tree";

    cria(QStringLiteral("BackupTARVO_05032024_0915.qvz"));
    cria(QStringLiteral("BackupTARVO_05032024_1730.qvz"));
    cria(QStringLiteral("BackupTARVO_20022024_1000.qvz"));
    cria(QStringLiteral("TarvoBKP_05032024_1730.bck"));
    // Only BackupTARVO_ddMMyyyy_HHmm.qvz names are listed, and the .bck file is ignored. Days come
    // newest first, and within a day 17:30 comes before 09:15. The item numbers here follow the
    // order of the file names.
    EXPECT_EQ(textos(arvore(false, QDate(2024, 3, 2))),
              (QStringList{QStringLiteral("Dia 05 de 03 de 2024"), QStringLiteral("  2 - 05/03/2024 Hora 17:30:00"),
                           QStringLiteral("  1 - 05/03/2024 Hora 09:15:00"), QStringLiteral("Dia 20 de 02 de 2024"),
                           QStringLiteral("  3 - 20/02/2024 Hora 10:00:00")}));
    EXPECT_EQ(backup::ArquivoDoItem(*dm, 2), pastaBackup() + QStringLiteral("/BackupTARVO_05032024_1730.qvz"));

    // 20/02 is eleven days before 02/03 and nine before 29/02.
    EXPECT_EQ(textos(arvore(true, QDate(2024, 3, 2))).size(), 3);
    EXPECT_EQ(textos(arvore(true, QDate(2024, 2, 29))).size(), 5);
}

TEST_F(ListaBackupsTest, NomeSemDataOuPastaInexistenteDaoONoDeErro)
{
    cria(QStringLiteral("BackupTARVO_05032024_1730.qvz"));
    cria(QStringLiteral("notas_01.qvz"));
    // A single qvz name without a date makes the whole listing fail rather than skipping that
    // file.
    EXPECT_FALSE(backup::ListaBackups(*dm, pastaBackup(), false).has_value());
    EXPECT_FALSE(backup::ListaBackups(*dm, home->arquivo(QStringLiteral("NaoExiste")), false).has_value());
}

TEST_F(ListaBackupsTest, ItemInexistenteEErroNaRestauracao)
{
    backup::RestauracaoBanco restauracao(*dm, [](const QString&) {});
    // Item 99 does not exist, so the restore returns false and reports one error with the fixed
    // message and title.
    EXPECT_FALSE(restauracao.Restaura(99));
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro na restauração"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Orventa - ERRO"));
}

}  // namespace
