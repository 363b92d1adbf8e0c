#pragma once

#include <QDialog>

namespace tarvo::ui {

// The exit dialog: back up and close, close without back-up, or go back to the program.
class TfrmEncerrar : public QDialog {
    Q_OBJECT
public:
    enum Resposta { BackupEFechar = 1, FecharSemBackup = 2, Cancelar = 3 };

    explicit TfrmEncerrar(QWidget* parent = nullptr);

    // Shows the dialog modally; Cancelar when it is closed in any other way than its buttons.
    static Resposta Pergunta(QWidget* parent);

    Resposta resposta() const { return m_resposta; }

private:
    Resposta m_resposta = Cancelar;
};

}  // namespace tarvo::ui
