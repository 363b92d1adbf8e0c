#pragma once

class QAbstractButton;
class QWidget;

namespace tarvo::ui {

// The keyboard of a form: Enter moves to the next control as Tab does (grids, multi-line boxes,
// buttons and boxes marked with mantemEnterProprio keep their own Enter), and F2 in a box tied
// to a look-up with ligaConsultaF2 opens that look-up. Installed once per window (the base
// windows do it); the window's dialogs install their own.
void instalaNavegacaoTeclado(QWidget* janela);

// Enter in this box does what the window gave it (a filter box re-reads its grid).
void mantemEnterProprio(QWidget* caixa);

// F2 in the box presses the look-up button.
void ligaConsultaF2(QWidget* caixa, QAbstractButton* consulta);

// Tab order of every control under `raiz` follows the order of its layouts, top to bottom and
// left to right (grids by row, then column), into group boxes, pages and stacked pages.
void ordenaTabulacao(QWidget* raiz);

// The first control under `raiz` that takes the focus with Tab, is shown and enabled; null when
// none does.
QWidget* primeiroCampo(QWidget* raiz);

// Read-only line boxes under `raiz` look read-only (the window's colour) and are skipped by Tab
// and Enter (a click still selects their text for copying); both follow later changes.
void pulaSomenteLeitura(QWidget* raiz);

}  // namespace tarvo::ui
