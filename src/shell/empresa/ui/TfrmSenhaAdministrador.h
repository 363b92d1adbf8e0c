#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

// "Senha de administrador": a masked box with OK and Cancel. OK closes the dialog only when
// `confere` accepts the password; otherwise "Senha inválida!" is shown and the dialog waits for
// another try.
class TfrmSenhaAdministrador : public QDialog {
    Q_OBJECT
public:
    TfrmSenhaAdministrador(std::function<bool(const QString&)> confere, Interacao& interacao,
                           QWidget* parent = nullptr);

private:
    void ok();

    std::function<bool(const QString&)> m_confere;
    Interacao& m_interacao;
    QLineEdit* edtSenha;
};

}  // namespace tarvo::ui
