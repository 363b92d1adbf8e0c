/*
 * Builds a modal dialog whose fields VinculoCampos binds to the parameters of a ConfiguracaoEmail,
 * which does the loading, saving and test sending. The dialog itself only wires widgets. It sends
 * every call to the configuration through executaProtegido, which reports failures under one
 * title. The configuration is opened once in the constructor, after the fields are bound, and
 * closed in done, which every exit passes through. Saving closes the dialog only when it
 * succeeded.
 */
#include "email/ui/TfrmConfigEmail.h"

#include "email/ui/EnvioEmailJanelas.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/TextoErro.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

const QString kTitulo = QStringLiteral("Configuração de Email");

QLineEdit* caixa(const QString& nome, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    return c;
}

// Each item keeps its int as item data, so the shown text and the stored value differ: "SSL"
// carries 1, "Não" carries 0.
QComboBox* combo(const QString& nome, const QList<std::pair<QString, int>>& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (const auto& [texto, valor] : itens)
        c->addItem(texto, valor);
    return c;
}

}  // namespace

// m_externo is built before m_configuracao, which takes a reference to it; this follows their
// declaration order in the class, so that order must not change.
TfrmConfigEmail::TfrmConfigEmail(TDM& dm, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_externo(criaEnvioExterno(dm, this)),
      m_configuracao(dm, *m_externo),
      m_vinculo(new VinculoCampos(m_configuracao.parametros(), this))
{
    setObjectName(QStringLiteral("frmConfigEmail"));
    setWindowTitle(QStringLiteral("Configurações de Email SMTP"));
    ligaEventosEmail(dm);
    montaTela();
    // Binding failures reported by VinculoCampos are shown as errors under this window's title.
    connect(m_vinculo, &VinculoCampos::falhou, this, [this](const QString& mensagem) {
        m_dm.interacao().ExibeMensagem(mensagem, kTitulo, QStringLiteral("ERRO"));
    });
    // Opened only after montaTela has bound every field; if it throws, the error is shown and the
    // dialog still opens.
    executaProtegido(m_dm.interacao(), kTitulo, [this] { m_configuracao.abre(); });
}

TfrmConfigEmail::~TfrmConfigEmail() = default;

void TfrmConfigEmail::ShowConfigEmail(TDM& dm, QWidget* parent)
{
    // Modal and on the stack: the dialog, with the configuration and external sender it owns, is
    // destroyed when exec returns.
    TfrmConfigEmail janela(dm, parent);
    janela.exec();
}

void TfrmConfigEmail::montaTela()
{
    auto* servidor = caixa(QStringLiteral("edtServidor"), this);
    auto* porta = caixa(QStringLiteral("edtPorta"), this);
    auto* tipo = combo(QStringLiteral("cbTipoAutenticacao"),
                       {{QStringLiteral("Nenhuma"), 0},
                        {QStringLiteral("SSL"), 1},
                        {QStringLiteral("TLS"), 2},
                        {QStringLiteral("SSL+TLS"), 3}},
                       this);
    auto* autenticacao =
        combo(QStringLiteral("cbRequerAutenticacao"), {{QStringLiteral("Sim"), 1}, {QStringLiteral("Não"), 0}}, this);
    m_email = caixa(QStringLiteral("edtEmail"), this);
    auto* nome = caixa(QStringLiteral("edtNome"), this);
    auto* usuario = caixa(QStringLiteral("edtUsuario"), this);
    auto* senha = caixa(QStringLiteral("edtSenha"), this);
    senha->setEchoMode(QLineEdit::Password);
    auto* assunto = caixa(QStringLiteral("edtAssunto"), this);
    auto* mensagem = new QPlainTextEdit(this);
    mensagem->setObjectName(QStringLiteral("memoMensagem"));
    m_emailRetorno = caixa(QStringLiteral("edtEmailRetorno"), this);
    // The yellow background marks where the focus lands when a test fails (see testar).
    m_emailRetorno->setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: yellow; }"));

    m_vinculo->liga(servidor, QStringLiteral("SMTP_HOST"));
    // The port is the one field bound as an integer; the rest are bound as their widgets' text or
    // item data.
    m_vinculo->liga(porta, QStringLiteral("SMTP_PORTA"), VinculoCampos::Formato::Inteiro);
    m_vinculo->liga(tipo, QStringLiteral("SMTP_TIPO"));
    m_vinculo->liga(autenticacao, QStringLiteral("SMTP_AUT"));
    m_vinculo->liga(m_email, QStringLiteral("SMTP_EMAIL"));
    m_vinculo->liga(nome, QStringLiteral("SMTP_NOME"));
    m_vinculo->liga(usuario, QStringLiteral("SMTP_USUARIO"));
    m_vinculo->liga(senha, QStringLiteral("SMTP_SENHA"));
    m_vinculo->liga(assunto, QStringLiteral("SMTP_ASSUNTO"));
    // The return address is not bound: it is only the destination of the test message, read
    // straight from its box in testar.
    m_vinculo->liga(mensagem, QStringLiteral("SMTP_MEN"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Servidor SMTP"), servidor);
    campos->addRow(QStringLiteral("Porta( Padrões 25/487/587 )"), porta);
    campos->addRow(QStringLiteral("Tipo de Autenticação"), tipo);
    campos->addRow(QStringLiteral("Servidor requer Autenticação"), autenticacao);
    campos->addRow(QStringLiteral("Email"), m_email);
    campos->addRow(QStringLiteral("Nome"), nome);
    campos->addRow(QStringLiteral("Usuário"), usuario);
    campos->addRow(QStringLiteral("Senha"), senha);
    campos->addRow(QStringLiteral("Assunto do email"), assunto);
    campos->addRow(QStringLiteral("Mensagem do email"), mensagem);
    campos->addRow(QStringLiteral("Email de Retorno"), m_emailRetorno);

    auto* salvar = new QPushButton(QStringLiteral("Salvar Configurações"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    // With auto-default off, pressing Enter in a field triggers neither saving nor a test send.
    salvar->setAutoDefault(false);
    auto* testar = new QPushButton(QStringLiteral("Testar Envio de Email"), this);
    testar->setObjectName(QStringLiteral("btnTestar"));
    testar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(testar);
    botoes->addStretch();
    botoes->addWidget(salvar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // Leaving the Email box tells the configuration an address was typed, under the same error
    // reporting as the buttons.
    connect(m_email, &QLineEdit::editingFinished, this,
            [this] { executaProtegido(m_dm.interacao(), kTitulo, [this] { m_configuracao.enderecoInformado(); }); });
    connect(salvar, &QPushButton::clicked, this, &TfrmConfigEmail::salvar);
    connect(testar, &QPushButton::clicked, this, &TfrmConfigEmail::testar);
}

void TfrmConfigEmail::salvar()
{
    // The flag is set only after salva returns; when salva throws, it stays false and the dialog
    // stays open with the operator's data.
    bool salvo = false;
    executaProtegido(m_dm.interacao(), kTitulo, [this, &salvo] {
        m_configuracao.salva();
        salvo = true;
    });
    if (salvo)
        accept();
}

void TfrmConfigEmail::testar()
{
    // Starts true so that an exception, already reported, does not move the focus; only a false
    // result from testaEnvio sends the operator to the return address.
    bool valido = true;
    executaProtegido(m_dm.interacao(), kTitulo,
                     [this, &valido] { valido = m_configuracao.testaEnvio(m_emailRetorno->text()); });
    if (!valido)
        m_emailRetorno->setFocus();
}

void TfrmConfigEmail::done(int resultado)
{
    // accept, reject, Esc and the title-bar close all pass through done, so the configuration is
    // closed on every exit.
    m_configuracao.fecha();
    QDialog::done(resultado);
}

}  // namespace tarvo::ui
