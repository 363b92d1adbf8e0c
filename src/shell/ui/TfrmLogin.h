#pragma once

#include "shell/ServicoLogin.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
class QToolButton;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// The login window: a borderless 800 × 600 window with the user name, the masked password,
// "Entrar" and "Cancelar". It stays open until a login succeeds or the operator gives up;
// after a successful login it opens the company selection. Shown modally with exec().
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // The company selection: false when the operator left it with "Sair".
    using SelecionaEmpresa = std::function<bool()>;

    explicit TfrmLogin(TDM& dm, QWidget* parent = nullptr);

    // Opened after a successful login; without one the login alone lets the program go on.
    SelecionaEmpresa selecionaEmpresa;

    // Set when the program must end: login cancelled, Esc, or the company selection left.
    bool fechaTudo() const { return m_fechaTudo; }

    // "Aguarde... Carregando o Sistema!", shown once a company was chosen; it outlives the
    // login and is closed by whoever comes next (it frees itself when closed).
    QWidget* avisoCarregamento() const { return m_aviso; }

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void entrar();
    void cancelar();
    void mostraAvisoCarregamento();

    ServicoLogin m_login;
    QLineEdit* m_usuario;
    QLineEdit* m_senha;
    QToolButton* m_entrar;
    QToolButton* m_cancelar;
    QPointer<QWidget> m_aviso;
    bool m_podeFechar = false;
    bool m_fechaTudo = false;
};

}  // namespace tarvo::ui
