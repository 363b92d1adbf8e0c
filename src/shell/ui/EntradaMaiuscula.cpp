/*
 * A validator that upper-cases the whole text in place and always accepts it; emMaiusculas sets
 * one as a child of the box it serves.
 */
#include "shell/ui/EntradaMaiuscula.h"

#include <QLineEdit>

namespace tarvo::ui {

QValidator::State EntradaMaiuscula::validate(QString& texto, int&) const
{
    texto = texto.toUpper();
    return Acceptable;
}

void emMaiusculas(QLineEdit* caixa)
{
    caixa->setValidator(new EntradaMaiuscula(caixa));
}

}  // namespace tarvo::ui
