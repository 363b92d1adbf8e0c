#pragma once

#include <QLineEdit>

namespace tarvo::ui {

// A single-line edit box with a text alignment, used for codes.
class TAlignEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Alinhamento { Esquerda, Direita, Centro };

    explicit TAlignEdit(QWidget* parent = nullptr, Alinhamento alinhamento = Alinhamento::Esquerda);

    void defineAlinhamento(Alinhamento alinhamento);
    Alinhamento alinhamento() const { return m_alinhamento; }

private:
    Alinhamento m_alinhamento;
};

}  // namespace tarvo::ui
