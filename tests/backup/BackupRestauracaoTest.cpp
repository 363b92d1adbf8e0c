/*
 * Tests database backup and restore on the fixture's embedded home. They cover the full cycle, the
 * missing-folder question, broken archives, and who may restore and when. Each test scripts the
 * operator's answers in operador.respostas and checks the messages shown. A RetratoBanco snapshot
 * taken before each refused or failed restore must equal the one taken after.
 */
#include "BackupComBanco.h"
#include "RetratoBanco.h"
#include "backup/ArquivoZip.h"
#include "backup/BackupBanco.h"
#include "backup/RestauracaoBanco.h"
#include "db/Conexao.h"
#include "shell/Contexto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;

namespace {

// No extra members; the default constructor picks the embedded database.
class BackupRestauracaoTest : public teste::BackupComBanco {};

TEST_F(BackupRestauracaoTest, BackupEmArquivoERestauracaoDevolvemOQueOBackupGuardou)
{
    cicloCompleto();
}

TEST_F(BackupRestauracaoTest, PastaInexistenteRecusadaNaoFazBackup)
{
    // The scripted no refuses creating the folder. The backup then returns an empty path and
    // reports that it did not run.
    operador.respostas = {false};
    const QString pasta = home->arquivo(QStringLiteral("NaoExiste"));
    EXPECT_TRUE(backup::BackupBanco(*dm, historico).FazerBackup(pasta).isEmpty());
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Pasta selecionada inexistente!\rCriar a pasta?"),
                                        QStringLiteral("Backup não executado!")}));
    EXPECT_FALSE(QFileInfo::exists(pasta));

    operador.respostas = {true};
    // The same call with a yes answer creates the folder and returns the archive.
    EXPECT_FALSE(backup::BackupBanco(*dm, historico).FazerBackup(pasta).isEmpty()) << "yes creates the folder";
}

// A failing restore says why and leaves the database as it was.
TEST_F(BackupRestauracaoTest, ArquivoDefeituosoDeixaABaseComoEstava)
{
    const QString original = fazBackup();
    ASSERT_FALSE(original.isEmpty());
    // The database now differs from the backup, so any partial restore would show in the snapshot.
    home->executa(QStringLiteral("DELETE FROM CTE WHERE COD > 200"));
    const teste::RetratoBanco antes = teste::RetratoBanco::de(home->parametros());
    QTemporaryDir pasta;
    QFile fonte(original);
    ASSERT_TRUE(fonte.open(QIODevice::ReadOnly));
    const QByteArray bytes = fonte.readAll();

    // The backup of the archive with its recorded counts changed.
    const QString contagemErrada = pasta.filePath(QStringLiteral("contagem.qvz"));
    {
        // The real backup file is repacked with a hand-written ini claiming 301 CTE rows. The
        // restore then finds 300 and must refuse with both numbers in its message.
        backup::ArquivoZip zip(original, backup::ArquivoZip::Modo::Le);
        zip.extrai(QStringLiteral("TarvoBKP_05032024_1730.bck"), pasta.filePath(QStringLiteral("x.bck")));
        QFile ini(pasta.filePath(QStringLiteral("BackupTARVO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Registros]\r\nCTE=301\r\n");
        ini.close();
        backup::ArquivoZip novo(contagemErrada, backup::ArquivoZip::Modo::Cria);
        novo.adicionaArquivo(pasta.filePath(QStringLiteral("x.bck")), QStringLiteral("TarvoBKP_05032024_1730.bck"));
        novo.adicionaArquivo(ini.fileName(), QStringLiteral("BackupTARVO.ini"));
        novo.fecha();
    }
    const QString semBackup = pasta.filePath(QStringLiteral("sem.qvz"));
    {
        // An archive holding only the home's cnfquiral.ini and no backup entry.
        backup::ArquivoZip zip(semBackup, backup::ArquivoZip::Modo::Cria);
        zip.adicionaArquivo(home->arquivo(QStringLiteral("cnfquiral.ini")), QStringLiteral("cnfquiral.ini"));
        zip.fecha();
    }
    QByteArray danificado = bytes;
    // XORs 64 bytes with 0x5a, starting a third of the way in. For a 3000-byte archive, bytes 1000
    // to 1063 are flipped.
    for (qsizetype i = danificado.size() / 3; i < danificado.size() / 3 + 64; ++i)
        danificado[i] = static_cast<char>(danificado[i] ^ 0x5a);

    const struct {
        const char* caso;
        QByteArray conteudo;
        QString arquivo;
        QString motivo;
    } casos[] = {
        {"bytes trocados", danificado, {}, QStringLiteral("danificado")},
        {"arquivo cortado", bytes.left(bytes.size() / 2), {}, QStringLiteral("Não foi possível abrir")},
        {"sem backup dentro", {}, semBackup, QStringLiteral("não contém um backup")},
        {"contagem diferente",
         {},
         contagemErrada,
         QStringLiteral("não confere com o backup (tabela CTE: 300 registros, o backup gravou 301)")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QString arquivo = caso.arquivo;
        // Cases given as raw contents are written to a file named in the backup's own pattern.
        if (arquivo.isEmpty()) {
            arquivo = pasta.filePath(QStringLiteral("BackupTARVO_05032024_1731.qvz"));
            QFile copia(arquivo);
            ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
            // The QFile closes when it leaves this block, so the bytes are on disk before the
            // restore reads them.
            copia.write(caso.conteudo);
        }
        operador.mensagens.clear();
        linhasRestauracao.clear();
        EXPECT_FALSE(restaura(arquivo));
        // Two messages: the confirmation question, then the error.
        ASSERT_EQ(operador.mensagens.size(), 2);
        const auto& erro = operador.mensagens.last();
        EXPECT_EQ(erro.tipo, QStringLiteral("ERRO"));
        EXPECT_TRUE(erro.mensagem.startsWith(QStringLiteral("Erro na restauração: ")));
        EXPECT_TRUE(erro.mensagem.contains(caso.motivo)) << erro.mensagem.toStdString();
        EXPECT_TRUE(erro.mensagem.endsWith(QStringLiteral("A base de dados não foi alterada.")));
        EXPECT_TRUE(dm->Conec().conectada());
        // The database, the files beside it and the home's Temp_Tarvo folder must all be as before
        // the attempt.
        EXPECT_EQ(teste::RetratoBanco::de(home->parametros()), antes);
        EXPECT_EQ(arquivosAoLadoDoBanco().size(), 1) << arquivosAoLadoDoBanco().join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(home->arquivo(QStringLiteral("Temp_Tarvo"))));
    }
}

TEST_F(BackupRestauracaoTest, SomenteGrupoSuperSemOutrasEstacoesRestaura)
{
    const QString arquivo = fazBackup();
    ASSERT_FALSE(arquivo.isEmpty());
    home->executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (2, 'OPERADORES', 'N')"));
    // User 2 belongs to a new group 2 whose flag is 'N'.
    home->executa(
        QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, SENHA_USU, COD_GRUPO) VALUES (2, 'COMUM', "
                       "'123', 2)"));
    home->executa(QStringLiteral("DELETE FROM CTE WHERE COD > 10"));
    const teste::RetratoBanco antes = teste::RetratoBanco::de(home->parametros());

    // The context's user decides who is restoring.
    contexto().vCodUsuario = 2;
    operador.mensagens.clear();
    EXPECT_FALSE(restaura(arquivo));
    // A single message means the refusal came before the confirmation question.
    ASSERT_EQ(operador.mensagens.size(), 1) << "refused before the question";
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("Somente um usuário de um grupo super pode restaurar a base de dados."));

    contexto().vCodUsuario = 1;
    {
        // A second connection counts as another workstation. The final restore relies on it being
        // gone once this block ends.
        db::Conexao outraEstacao(home->parametros());
        outraEstacao.conecta();
        operador.mensagens.clear();
        EXPECT_FALSE(restaura(arquivo));
        ASSERT_EQ(operador.mensagens.size(), 2);
        EXPECT_EQ(operador.mensagens[1].mensagem,
                  QStringLiteral("Há outras estações conectadas à base de dados. Feche o "
                                 "sistema nelas antes de restaurar o backup."));
        EXPECT_FALSE(operador.mensagens[1].detalhe.isEmpty());
    }
    EXPECT_EQ(teste::RetratoBanco::de(home->parametros()), antes);
    // Neither refusal started the restore, so no status lines were emitted.
    EXPECT_TRUE(linhasRestauracao.isEmpty());

    operador.mensagens.clear();
    EXPECT_TRUE(restaura(arquivo)) << "the other workstation is out";
}

}  // namespace
