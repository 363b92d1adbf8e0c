/*
 * Reads and writes the local INI switch that chooses the correction-letter editor, and maps each
 * editor to its sequence width.
 */
#include "cte/cartacorrecao/EditorCartaCorrecao.h"

#include "shell/DM.h"

namespace tarvo::cte {

namespace {

const QString kArquivo = QStringLiteral("cnfquiral.ini");
const QString kSecao = QStringLiteral("ConfiguracaoLocal");
const QString kChave = QStringLiteral("CARTACORRECAONOVO");

}  // namespace

EditorCarta EditorConfigurado(const TDM& dm)
{
    // Only an exact "N" selects the classic editor; "n", an empty value or a missing key all give
    // the grid editor.
    return dm.LeIni(kArquivo, kSecao, kChave) == QLatin1String("N") ? EditorCarta::Classico : EditorCarta::Grade;
}

void UsaEditorGrade(const TDM& dm)
{
    // Writes "S", which `EditorConfigurado` reads as the grid editor.
    dm.GravaIni(kArquivo, kSecao, QStringLiteral("S"), kChave);
}

int DigitosSeqEvento(EditorCarta editor)
{
    return editor == EditorCarta::Classico ? 2 : 3;
}

}  // namespace tarvo::cte
