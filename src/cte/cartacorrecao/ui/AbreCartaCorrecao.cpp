/*
 * Opens the correction-letter editor for one CT-e of the current company. The classic dialog is
 * used when that editor is configured; otherwise the grid editor is used. Both run modally.
 */
#include "cte/cartacorrecao/ui/AbreCartaCorrecao.h"

#include "cte/cartacorrecao/EditorCartaCorrecao.h"
#include "cte/cartacorrecao/ui/TfrmCartaCorrecao.h"
#include "cte/cartacorrecao/ui/TfrmCartaCorrecaoCte.h"
#include "shell/Contexto.h"

namespace tarvo::cte {

void AbreCartaCorrecao(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte,
                       QWidget* pai)
{
    // A zero or negative code opens nothing.
    if (codCte <= 0)
        return;
    const int codEmp = contexto().vCodEmpresa;
    // Any configured value other than Classico falls through to the grid editor.
    if (EditorConfigurado(dm) == EditorCarta::Classico) {
        TfrmCartaCorrecao janela(dm, interacao, contabilidade, codCte, codEmp, pai);
        janela.exec();
        return;
    }
    TfrmCartaCorrecaoCte::EditarCarta(dm, interacao, contabilidade, codCte, codEmp, pai);
}

}  // namespace tarvo::cte
