/*
 * Resets or enables every input control anywhere under a window, one control type at a time
 * through findChildren, which searches all descendants. The edits inside combos and spin boxes are
 * skipped as line boxes and are handled through their owning control instead.
 */
#include "shell/ui/OperacoesEntrada.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace tarvo::ui {

namespace {
// The edit box inside a combo or a spin box belongs to that control.
bool caixaPropria(const QLineEdit* caixa)
{
    const QObject* pai = caixa->parent();
    return !qobject_cast<const QComboBox*>(pai) && !qobject_cast<const QAbstractSpinBox*>(pai);
}
}  // namespace

void LimpaCampos(QWidget* janela)
{
    for (QLineEdit* caixa : janela->findChildren<QLineEdit*>())
        if (caixaPropria(caixa))
            caixa->clear();
    for (QComboBox* combo : janela->findChildren<QComboBox*>()) {
        // Index -1 leaves no item selected; an editable combo also keeps its typed text, so that
        // text is cleared separately.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
    }
    // Only check boxes are unchecked; radio buttons keep their state.
    for (QCheckBox* marca : janela->findChildren<QCheckBox*>())
        marca->setChecked(false);
    for (QPlainTextEdit* memo : janela->findChildren<QPlainTextEdit*>())
        memo->clear();
    for (QTextEdit* texto : janela->findChildren<QTextEdit*>())
        texto->clear();
    for (QListWidget* lista : janela->findChildren<QListWidget*>())
        lista->clear();
    // Qt clamps setValue to the box's range, so a box whose minimum is above zero gets its
    // minimum.
    for (QDoubleSpinBox* numero : janela->findChildren<QDoubleSpinBox*>())
        numero->setValue(0);
    for (QSpinBox* numero : janela->findChildren<QSpinBox*>())
        numero->setValue(0);
}

// Push buttons are not touched here.
void HabilitaCampos(QWidget* janela, bool habilita)
{
    for (QLineEdit* caixa : janela->findChildren<QLineEdit*>())
        if (caixaPropria(caixa))
            caixa->setEnabled(habilita);
    for (QComboBox* combo : janela->findChildren<QComboBox*>())
        combo->setEnabled(habilita);
    for (QCheckBox* marca : janela->findChildren<QCheckBox*>())
        marca->setEnabled(habilita);
    for (QPlainTextEdit* memo : janela->findChildren<QPlainTextEdit*>())
        memo->setEnabled(habilita);
    for (QTextEdit* texto : janela->findChildren<QTextEdit*>())
        texto->setEnabled(habilita);
    // QAbstractSpinBox covers both the number boxes and the date and time editors.
    for (QAbstractSpinBox* caixa : janela->findChildren<QAbstractSpinBox*>())
        caixa->setEnabled(habilita);
    for (QRadioButton* opcao : janela->findChildren<QRadioButton*>())
        opcao->setEnabled(habilita);
}

}  // namespace tarvo::ui
