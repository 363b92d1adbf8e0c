#pragma once

namespace tarvo {
class TDM;
}

namespace tarvo::cte {

// The two editors of a CT-e's correction letter. They differ in how they look (and whether
// group and field are checked against the catalogue) and in the width of SEQ in the name of
// the saved event.
enum class EditorCarta { Classico, Grade };

// The local switch CARTACORRECAONOVO: "N" chooses the classic editor, anything else (or
// nothing) the grid editor.
EditorCarta EditorConfigurado(const TDM& dm);
void UsaEditorGrade(const TDM& dm);

// Digits of SEQ in the event file name each editor looks for.
int DigitosSeqEvento(EditorCarta editor);

}  // namespace tarvo::cte
