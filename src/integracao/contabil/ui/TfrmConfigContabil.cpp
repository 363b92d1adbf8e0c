/*
 * Edits the accounting server's settings. The fields start from the current settings, except the
 * password, which starts empty. `configuracao()` returns a copy of the settings given at
 * construction, with the type chosen by the caller and the trimmed text of the fields. The stored
 * password is kept unless a new one is typed. Fields the form does not show are carried over
 * unchanged.
 */
#include "integracao/contabil/ui/TfrmConfigContabil.h"

#include "shell/ui/NavegacaoTeclado.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tarvo::contabil {

namespace {

// Each field is named so it can be found by its object name.
QLineEdit* campo(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* edit = new QLineEdit(texto, pai);
    edit->setObjectName(nome);
    return edit;
}

}  // namespace

TfrmConfigContabil::TfrmConfigContabil(const ConfiguracaoContabil& atual, const QString& tipo, QWidget* pai)
    : QDialog(pai), m_atual(atual)
{
    setObjectName(QStringLiteral("frmConfigContabil"));
    setWindowTitle(tipo == kTipoOnvio ? QStringLiteral("APi Onvio") : QStringLiteral("APi Veltrano"));
    // The type is kept in the copy because the form has no field for it, so `configuracao()`
    // always returns the caller's type.
    m_atual.TIPO = tipo;
    edtEndereco = campo(QStringLiteral("edtEndereco"), atual.endereco, this);
    edtEndereco->setPlaceholderText(QStringLiteral("https://"));
    edtUsuario = campo(QStringLiteral("edtUsuario"), atual.usuario, this);
    edtSenha = campo(QStringLiteral("edtSenha"), {}, this);
    edtSenha->setEchoMode(QLineEdit::Password);
    // The "(mantida)" hint appears only when a password is already stored.
    edtSenha->setPlaceholderText(atual.senha.isEmpty() ? QString() : QStringLiteral("(mantida)"));
    edtAcessoEmp = campo(QStringLiteral("edtAcessoEmp"), atual.ACESSO_EMP, this);
    edtArquivoCA = campo(QStringLiteral("edtArquivoCA"), atual.arquivoCA, this);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Endereço do servidor"), edtEndereco);
    layout->addRow(QStringLiteral("Usuário"), edtUsuario);
    layout->addRow(QStringLiteral("Senha"), edtSenha);
    layout->addRow(QStringLiteral("Identificação da empresa"), edtAcessoEmp);
    layout->addRow(QStringLiteral("Autoridades certificadoras (PEM)"), edtArquivoCA);
    layout->addRow(botoes);
    resize(520, sizeHint().height());
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui::instalaNavegacaoTeclado(this);
}

ConfiguracaoContabil TfrmConfigContabil::configuracao() const
{
    // Starting from the copy keeps the token and every other setting the form does not edit.
    ConfiguracaoContabil c = m_atual;
    c.endereco = edtEndereco->text().trimmed();
    c.usuario = edtUsuario->text().trimmed();
    // The password is not trimmed, unlike the other fields. Leaving it empty keeps the stored one.
    if (!edtSenha->text().isEmpty())
        c.senha = edtSenha->text();
    c.ACESSO_EMP = edtAcessoEmp->text().trimmed();
    c.arquivoCA = edtArquivoCA->text().trimmed();
    return c;
}

}  // namespace tarvo::contabil
