/*
 * A line edit whose horizontal text alignment is chosen from a three-value enum and stored so it
 * can be read back; the text stays vertically centred in every case.
 */
#include "shell/ui/TAlignEdit.h"

namespace tarvo::ui {

TAlignEdit::TAlignEdit(QWidget* parent, Alinhamento alinhamento) : QLineEdit(parent), m_alinhamento(alinhamento)
{
    defineAlinhamento(alinhamento);
}

// The constructor also goes through here, so the stored value and the widget's alignment always
// match.
void TAlignEdit::defineAlinhamento(Alinhamento alinhamento)
{
    m_alinhamento = alinhamento;
    switch (alinhamento) {
        case Alinhamento::Esquerda:
            setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Alinhamento::Direita:
            setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Alinhamento::Centro:
            setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            break;
    }
}

}  // namespace tarvo::ui
