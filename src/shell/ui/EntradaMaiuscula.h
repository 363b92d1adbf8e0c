#pragma once

#include <QValidator>

class QLineEdit;

namespace tarvo::ui {

// Turns what is typed into an edit box into upper case (the box keeps its other rules).
class EntradaMaiuscula : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& posicao) const override;
};

void emMaiusculas(QLineEdit* caixa);

}  // namespace tarvo::ui
