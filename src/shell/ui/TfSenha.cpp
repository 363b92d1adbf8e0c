/*
 * A modal password dialog: Enter stores the box's text and accepts, and the overridden reject
 * clears both the stored text and the box. PedeSenha therefore returns either the text confirmed
 * with Enter or an empty string.
 */
#include "shell/ui/TfSenha.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::ui {

TfSenha::TfSenha(QWidget* parent) : QDialog(parent), m_senha(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fSenha"));
    setWindowTitle(QStringLiteral("Informe Senha"));
    m_senha->setObjectName(QStringLiteral("edtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    auto* status = new QLabel(QStringLiteral("Enter confirma / ESC cancela"), this);
    status->setObjectName(QStringLiteral("lblStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_senha);
    layout->addWidget(status);
    // The text is copied before accept, so it is still there when PedeSenha reads it after exec.
    connect(m_senha, &QLineEdit::returnPressed, this, [this] {
        vsenha = m_senha->text();
        accept();
    });
}

void TfSenha::reject()
{
    vsenha.clear();
    m_senha->clear();
    QDialog::reject();
}

QString TfSenha::PedeSenha(QWidget* pai)
{
    // The dialog lives on the stack, so vsenha is read after exec returns and before the dialog is
    // destroyed.
    TfSenha janela(pai);
    janela.exec();
    return janela.vsenha;
}

}  // namespace tarvo::ui
