/*
 * Helpers that create a named input widget owned by the given parent and apply the settings the
 * register windows use again and again.
 */
#include "registers/ui/CamposCadastro.h"

#include "registers/CodigoRegistro.h"
#include "shell/ui/EntradaMaiuscula.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::ui {

QLineEdit* caixaMaiuscula(const QString& nome, int tamanho, QWidget* pai)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    edit->setMaxLength(tamanho);
    emMaiusculas(edit);
    return edit;
}

QLineEdit* caixaCodigo(const QString& nome, QWidget* pai)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    edit->setReadOnly(true);
    // Read-only with no focus: Tab skips the box and typing cannot change it.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QComboBox* comboOpcoes(const QString& nome, const QList<QPair<QString, QVariant>>& opcoes, QWidget* pai)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(nome);
    // Each pair adds its text with its value as item data, in list order, so currentData gives the
    // value to store.
    for (const auto& [texto, valor] : opcoes)
        combo->addItem(texto, valor);
    return combo;
}

QComboBox* comboUF(const QString& nome, QWidget* pai)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(nome);
    combo->addItems(SiglasUF());
    return combo;
}

QDateEdit* caixaData(const QString& nome, QWidget* pai)
{
    auto* data = new QDateEdit(pai);
    data->setObjectName(nome);
    data->setCalendarPopup(true);
    return data;
}

QPushButton* botaoAcao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With autoDefault off, the button does not become the default when it takes focus, so Enter
    // is left to the window.
    b->setAutoDefault(false);
    return b;
}

}  // namespace tarvo::ui
