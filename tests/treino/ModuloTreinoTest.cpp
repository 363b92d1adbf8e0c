/*
 * Checks, with and without a training marker in the home, that the band on the main menu window
 * and the notice on prints appear only in a training home.
 */
#include "engine/impressao/AvisoFolhas.h"
#include "shell/DM.h"
#include "shell/TListaMultiThread.h"
#include "shell/principal/menu/TfrmMenu.h"
#include "support/InteracaoRoteirizada.h"
#include "treino/HomeTreino.h"
#include "treino/ui/ModuloTreino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// The band across the main window and the notice on prints, only in a training home.
TEST(ModuloTreinoTest, AvisoSoNaPastaDeTreino)
{
    for (const bool deTreino : {false, true}) {
        SCOPED_TRACE(deTreino);
        QTemporaryDir home;
        if (deTreino) {
            // An empty file at the marker path is all that makes the temporary home a training
            // one; the QFile closes it when the block ends.
            const QString marca = treino::PastasTreino(home.path()).marca;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(marca).path()));
            QFile arquivo(marca);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        }
        teste::InteracaoRoteirizada operador;
        TDM dm(home.path(), operador);
        TListaMultiThread trabalhadores;
        ui::TfrmMenu menu(dm, trabalhadores);
        ui::registraModuloTreino(menu);

        const auto* faixa = menu.findChild<QLabel*>(QStringLiteral("faixaAviso"));
        EXPECT_EQ(faixa != nullptr, deTreino);
        if (faixa) {
            EXPECT_EQ(faixa->text(), QStringLiteral("TREINAMENTO – SEM VALOR FISCAL"));
        }
        EXPECT_EQ(impressao::AvisoFolhas(), deTreino ? QStringLiteral("TREINAMENTO – SEM VALOR FISCAL") : QString());
        // The print notice is read through AvisoFolhas without reference to the menu, so it is
        // cleared here so that the next pass starts without one.
        impressao::DefineAvisoFolhas({});
    }
}

}  // namespace
