/*
 * A password gate for a privileged action: the caller supplies the check as a function, and the
 * dialog closes with acceptance only when that check passes. A wrong password leaves the dialog
 * open for another try.
 */
#include "shell/empresa/ui/TfrmSenhaAdministrador.h"

#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmSenhaAdministrador::TfrmSenhaAdministrador(std::function<bool(const QString&)> confere, Interacao& interacao,
                                               QWidget* parent)
    : QDialog(parent), m_confere(std::move(confere)), m_interacao(interacao), edtSenha(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmSenhaAdministrador"));
    setWindowTitle(QStringLiteral("Senha de administrador"));
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);

    // The box's accepted signal is routed to ok() instead of straight to accept(), so OK alone
    // never closes the dialog; Cancel still rejects at once.
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->setObjectName(QStringLiteral("botoes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digite a senha para adicionar uma nova empresa"), this));
    layout->addWidget(edtSenha);
    layout->addWidget(botoes);

    connect(botoes, &QDialogButtonBox::accepted, this, &TfrmSenhaAdministrador::ok);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmSenhaAdministrador::ok()
{
    if (m_confere(edtSenha->text())) {
        accept();
        return;
    }
    // On failure the typed text is selected and focused, so the next keystroke replaces it.
    m_interacao.ExibeMensagem(QStringLiteral("Senha inválida!"), tituloAplicacao(), QStringLiteral("INFO"));
    edtSenha->selectAll();
    edtSenha->setFocus();
}

}  // namespace tarvo::ui
