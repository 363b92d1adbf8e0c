/*
 * Implements the fixture's set-up and helpers. SetUp builds a temporary home, either embedded or
 * on the test server, fills it with 300 CT-e rows, then creates and connects the data module and
 * points the global context at user 1, company 1 and a fixed CNPJ. fazBackup and restaura run the
 * backup and restore classes against that module. The operator's answers are scripted, and the
 * restore's status lines are collected in linhasRestauracao. mensagens and relato read back what
 * the scripted operator was shown. cicloCompleto chains backup, changes and restore, and compares
 * database snapshots; it relies on SetUp having run.
 */
#include "BackupComBanco.h"

#include "RetratoBanco.h"
#include "backup/ArquivoZip.h"
#include "backup/BackupBanco.h"
#include "backup/RestauracaoBanco.h"
#include "shell/Contexto.h"
#include "support/ServidorFirebirdTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace tarvo::teste {

void BackupComBanco::SetUp()
{
    if (m_local != Local::Embutido) {
        ServidorFirebirdTeste servidor = ServidorFirebirdTeste::le();
        // With the host set to this machine's name, the code treats the database files as out of
        // this workstation's reach, even though the server is the same loopback one.
        if (m_local == Local::ServidorRemoto)
            servidor.host = QSysInfo::machineHostName();
        home = std::make_unique<HomeTemporaria>(&servidor);
    } else {
        home = std::make_unique<HomeTemporaria>();
    }
    // Three hundred is the CTE count that cicloCompleto asserts and that the restore's
    // count-mismatch message quotes.
    PopulaBanco(home->parametros(), 300);
    dm = std::make_unique<TDM>(home->pasta(), operador);
    // A fatal assertion here makes gtest skip the test body, so no test runs against a module that
    // failed to create.
    ASSERT_TRUE(dm->Cria());
    Contexto& ctx = contexto();
    ctx.vCodUsuario = 1;
    ctx.vCodEmpresa = 1;
    // The XML folder paths used by the tests are built under this same CNPJ.
    ctx.vCnpjEmp = QStringLiteral("11222333000181");
}

QString BackupComBanco::fazBackup(const QDateTime& momento)
{
    // Creating the folder first keeps the backup from asking whether to create a missing folder.
    QDir().mkpath(pastaBackup());
    return backup::BackupBanco(*dm, historico).FazerBackup(pastaBackup(), momento);
}

bool BackupComBanco::restaura(const QString& arquivo)
{
    // The single scripted yes answers the restore's confirmation question.
    operador.respostas = {true};
    backup::RestauracaoBanco restauracao(*dm, [this](const QString& linha) { linhasRestauracao << linha; });
    return restauracao.RestauraArquivo(arquivo, QDateTime(QDate(2024, 3, 6), QTime(9, 15, 30)));
}

QStringList BackupComBanco::mensagens() const
{
    QStringList textos;
    for (const auto& m : operador.mensagens)
        textos << m.mensagem;
    return textos;
}

QString BackupComBanco::relato() const
{
    QStringList textos;
    // Each message is rendered as its text followed by its detail in brackets, e.g. "Backup não
    // executado! [reason]".
    for (const auto& m : operador.mensagens)
        textos << m.mensagem + QStringLiteral(" [") + m.detalhe + QLatin1Char(']');
    return textos.join(QLatin1Char('\n'));
}

QStringList BackupComBanco::arquivosAoLadoDoBanco() const
{
    const QFileInfo banco(home->parametros().caminhoBanco);
    // The pattern is the database's name without its last suffix plus "*", e.g. a database file
    // DADOS.FDB gives DADOS*. Any leftover copy sharing that prefix raises the count above 1.
    return banco.dir().entryList({banco.completeBaseName() + QLatin1Char('*')}, QDir::Files);
}

void BackupComBanco::cicloCompleto()
{
    // An authorized CT-e XML under the company's folder; the archive must hold it at the same
    // relative path.
    const QString xml = home->arquivo(QStringLiteral("XML/11222333000181/CTe/Autorizadas/2024"));
    QDir().mkpath(xml);
    QFile arquivoXml(xml + QStringLiteral("/35240311222333000181570010000000011000000010-cte.xml"));
    ASSERT_TRUE(arquivoXml.open(QIODevice::WriteOnly));
    arquivoXml.write("<cteProc/>");
    arquivoXml.close();
    QDir().mkpath(pastaBackup());
    // A file the backup did not make; it must survive in the folder and stay out of the archive.
    QFile alheio(pastaBackup() + QStringLiteral("/anotacoes.txt"));
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.close();

    const RetratoBanco antes = RetratoBanco::de(home->parametros());
    ASSERT_EQ(antes.contagens.value(QStringLiteral("CTE")), 300);
    ASSERT_EQ(antes.geradores.value(QStringLiteral("GEN_TESTE_BACKUP")), 4242);

    const QString arquivo = fazBackup();
    ASSERT_FALSE(arquivo.isEmpty()) << relato().toStdString();
    // The name comes from the default moment 2024-03-05 17:30 as day-month-year then hour-minute:
    // 05032024_1730.
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("BackupTARVO_05032024_1730.qvz"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Backup Concluído")});
    {
        backup::ArquivoZip zip(arquivo, backup::ArquivoZip::Modo::Le);
        const QStringList entradas = zip.entradas();
        EXPECT_TRUE(entradas.contains(QStringLiteral("TarvoBKP_05032024_1730.bck")))
            << entradas.join(' ').toStdString();
        EXPECT_TRUE(entradas.contains(QStringLiteral(
            "XML/11222333000181/CTe/Autorizadas/2024/35240311222333000181570010000000011000000010-cte.xml")));
        EXPECT_FALSE(entradas.contains(QStringLiteral("anotacoes.txt"))) << "only what the backup made goes in";
    }
    EXPECT_EQ(QDir(pastaBackup()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("BackupTARVO_05032024_1730.qvz"), QStringLiteral("anotacoes.txt")}))
        << "the backup's own files go after packing, nobody else's";
    for (const QString& estagio :
         {QStringLiteral("Domínios..."), QStringLiteral("Tabelas..."), QStringLiteral("Geradores..."),
          QStringLiteral("Collations..."), QStringLiteral("Registros..."), QStringLiteral("Chaves...")})
        EXPECT_TRUE(historico.linhas().contains(estagio)) << estagio.toStdString();
    // The table stage is reported only once, not per table.
    EXPECT_EQ(historico.linhas().count(QStringLiteral("Tabelas...")), 1);
    EXPECT_EQ(historico.linhas().last(), QStringLiteral("--> FIM DO BACKUP"));

    // What happens after the backup is undone by the restore.
    home->executa(QStringLiteral("DELETE FROM CTE WHERE COD > 100"));
    home->executa(QStringLiteral("UPDATE CLIENTE SET NOME_CLI = 'ALTERADO' WHERE COD_CLI = 1001"));
    // After the backup, rows are deleted, a client renamed and the generator reset to 7. The next
    // assertion proves these really changed the snapshot, so the final comparison means something.
    home->executa(QStringLiteral("ALTER SEQUENCE GEN_TESTE_BACKUP RESTART WITH 7"));
    ASSERT_NE(RetratoBanco::de(home->parametros()), antes);

    // Cleared so only the restore's own messages are compared.
    operador.mensagens.clear();
    ASSERT_TRUE(restaura(arquivo)) << relato().toStdString();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Esta prestes a restaurar os dados deste arquivo! Continuar?"),
                                        QStringLiteral("Fim da restauração!")}));
    EXPECT_TRUE(dm->Conec().conectada());
    const RetratoBanco depois = RetratoBanco::de(home->parametros());
    EXPECT_EQ(depois.contagens, antes.contagens);
    EXPECT_EQ(depois.resumos, antes.resumos);
    EXPECT_EQ(depois.geradores, antes.geradores);
    EXPECT_EQ(linhasRestauracao.first(), QStringLiteral("### RESTAURANDO ###"));
    EXPECT_EQ(linhasRestauracao.last(), QStringLiteral("### FIM DO RESTAURAR ###"));
    EXPECT_FALSE(
        linhasRestauracao.filter(QStringLiteral("restoring data for table CTE"), Qt::CaseInsensitive).isEmpty())
        << linhasRestauracao.join(QLatin1Char('\n')).toStdString();
    // Only the database file may remain beside itself after restoring.
    EXPECT_EQ(arquivosAoLadoDoBanco().size(), 1) << arquivosAoLadoDoBanco().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(home->arquivo(QStringLiteral("Temp_Tarvo"))));
    // With the 300 rows back, the data module's code lookup gives 301.
    EXPECT_EQ(dm->BuscaUltimoCodigo(QStringLiteral("CTE"), QStringLiteral("COD")), 301) << "the program works on";
}

}  // namespace tarvo::teste
