#pragma once

class QWidget;

namespace tarvo::ui {

// Clears every input of a window: edit and masked boxes, combos (no selection, no text), check
// boxes, memos and rich edits, list boxes; numeric boxes to zero ("0,00").
void LimpaCampos(QWidget* janela);

// Enables or disables every edit and masked box, combo, check box, memo, numeric box, date
// picker and radio button of a window (the small registers' button states).
void HabilitaCampos(QWidget* janela, bool habilita);

}  // namespace tarvo::ui
