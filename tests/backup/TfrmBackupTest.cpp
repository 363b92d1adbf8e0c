/*
 * Drives the backup window as the operator would, and checks the backup made at shutdown. The
 * fixture points the backup folder setting in cnfquiral.ini at the test folder before any window
 * opens. A backup is started with the button, found in the tree on the second tab and restored
 * with Enter. A database snapshot taken after the backup must match the one taken after the
 * restore.
 */
#include "BackupComBanco.h"
#include "RetratoBanco.h"
#include "backup/ui/JanelasBackup.h"
#include "backup/ui/TfrmBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tarvo;

namespace {

class TfrmBackupTest : public teste::BackupComBanco {
protected:
    void SetUp() override
    {
        // Runs the base set-up first, since dm only exists after it.
        BackupComBanco::SetUp();
        // The window reads LOCAL_BACKUP from this section, which is why edtPasta shows the test
        // folder below.
        dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConfiguracaoBackup"), pastaBackup(),
                     QStringLiteral("LOCAL_BACKUP"));
        QDir().mkpath(pastaBackup());
    }
    QString dias() const
    {
        return dm->LeIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConfiguracaoBackup"), QStringLiteral("DIAS"));
    }
};

// The operator's road: the backup on the first page, the archive under today's node on the
// second, Enter on it restores.
TEST_F(TfrmBackupTest, BackupPeloBotaoERestauracaoPelaArvore)
{
    ui::TfrmBackup janela(*dm, ui::TfrmBackup::Interativo);
    janela.show();
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("edtPasta"))->text(),
              QDir::toNativeSeparators(pastaBackup()));
    auto* botao = janela.findChild<QPushButton*>(QStringLiteral("btnBackup"));
    QTest::mouseClick(botao, Qt::LeftButton);
    auto* historicoLista = janela.findChild<QListWidget*>(QStringLiteral("lbHistorico"));
    ASSERT_GT(historicoLista->count(), 0);
    EXPECT_EQ(historicoLista->item(historicoLista->count() - 1)->text(), QStringLiteral("--> FIM DO BACKUP"));
    EXPECT_EQ(janela.findChild<QProgressBar*>(QStringLiteral("pbProgresso"))->value(), 17);
    EXPECT_FALSE(botao->isEnabled()) << "one backup per opening";
    // The snapshot is taken after the backup. The CTE rows are then deleted, so only a real
    // restore can make the two snapshots equal again.
    const teste::RetratoBanco antes = teste::RetratoBanco::de(home->parametros());
    home->executa(QStringLiteral("DELETE FROM CTE"));

    janela.findChild<QTabWidget*>(QStringLiteral("pcBackup"))->setCurrentIndex(1);
    auto* arvore = janela.findChild<QTreeWidget*>(QStringLiteral("tvBackups"));
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(arvore->topLevelItem(0)->text(0),
              QStringLiteral("Dia %1 de %2 de %3")
                  .arg(hoje.toString(QStringLiteral("dd")), hoje.toString(QStringLiteral("MM")),
                       hoje.toString(QStringLiteral("yyyy"))));
    ASSERT_EQ(arvore->topLevelItem(0)->childCount(), 1);
    // The messages are cleared first so it can be checked that Enter on a day node asks and
    // reports nothing.
    operador.mensagens.clear();
    arvore->setCurrentItem(arvore->topLevelItem(0));
    QTest::keyClick(arvore, Qt::Key_Return);
    EXPECT_TRUE(operador.mensagens.isEmpty()) << "Enter on a day node does nothing";

    // Answers yes to the one confirmation the restore asks for.
    operador.respostas = {true};
    arvore->setCurrentItem(arvore->topLevelItem(0)->child(0));
    QTest::keyClick(arvore, Qt::Key_Return);
    // The second message must be the end-of-restore one; on failure, all messages are printed.
    EXPECT_EQ(mensagens().value(1), QStringLiteral("Fim da restauração!")) << mensagens().join('\n').toStdString();
    EXPECT_EQ(teste::RetratoBanco::de(home->parametros()), antes);

    // Clicking the checkbox and closing the window leaves DIAS as "S". The shutdown test below
    // never touches it and gets "N".
    janela.findChild<QCheckBox*>(QStringLiteral("chkDias"))->click();
    janela.close();
    EXPECT_EQ(dias(), QStringLiteral("S"));
}

TEST_F(TfrmBackupTest, ModoDeEncerramentoFazOBackupEFecha)
{
    // Runs with no parent window: the shutdown mode makes the backup without the operator, reports
    // two messages and leaves exactly one archive matching the qvz pattern.
    ui::BackupAoSair(*dm, nullptr);
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Backup Concluído"), QStringLiteral("Backup Finalizado!")}));
    EXPECT_EQ(QDir(pastaBackup()).entryList({QStringLiteral("BackupTARVO_*.qvz")}, QDir::Files).size(), 1);
    EXPECT_EQ(dias(), QStringLiteral("N"));
}

}  // namespace
