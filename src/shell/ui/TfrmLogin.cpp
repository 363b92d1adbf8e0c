/*
 * Shows the frameless 800×600 login window over a ServicoLogin. Entrar is tried with the typed
 * name and password. On success the window accepts, then runs the optional company choice;
 * declining it marks everything for closing, otherwise a loading notice appears. m_podeFechar
 * holds back Esc and close requests until login succeeds or cancelar runs. Cancelling marks
 * m_fechaTudo and lets the service cancel.
 */
#include "shell/ui/TfrmLogin.h"

#include "db/ErroBanco.h"
#include "shell/InicioAplicacao.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
constexpr int largura = 800;
constexpr int altura = 600;
// Typing stops at 10 characters for the name and 6 for the password.
constexpr int tamanhoNomeUsuario = 10;  // USUARIO.NOME_USU
constexpr int tamanhoSenha = 6;         // USUARIO.SENHA_USU

// A tool button with a 32×32 standard icon above its text, at least 96 pixels wide.
QToolButton* botaoComFigura(const QString& nome, const QString& texto, QStyle::StandardPixmap figura, QWidget* pai)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setToolTip(texto);
    botao->setIcon(pai->style()->standardIcon(figura));
    botao->setIconSize(QSize(32, 32));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setMinimumWidth(96);
    return botao;
}
}  // namespace

TfrmLogin::TfrmLogin(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      m_login(dm),
      m_usuario(new QLineEdit(this)),
      m_senha(new QLineEdit(this)),
      m_entrar(botaoComFigura(QStringLiteral("btnEntrar"), QStringLiteral("Entrar"), QStyle::SP_DialogOkButton, this)),
      m_cancelar(botaoComFigura(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                                QStyle::SP_DialogCancelButton, this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tituloAplicacao());
    setFixedSize(largura, altura);
    setStyleSheet(
        QStringLiteral("#frmLogin { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                       "stop:0 #1d3557, stop:1 #457b9d); }"
                       "#frmLogin > QLabel, #caixaLogin > QLabel { color: white; }"));

    m_usuario->setObjectName(QStringLiteral("edtUsuario"));
    m_usuario->setMaxLength(tamanhoNomeUsuario);
    // The filter clears the password whenever focus returns to the user box.
    m_usuario->installEventFilter(this);
    m_senha->setObjectName(QStringLiteral("edtSenha"));
    m_senha->setMaxLength(tamanhoSenha);
    m_senha->setEchoMode(QLineEdit::Password);

    auto* titulo = new QLabel(tituloAplicacao(), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 8);
    fonte.setBold(true);
    titulo->setFont(fonte);

    // Only the window's own labels are white: the message dialog opened over it keeps its colours.
    auto* caixa = new QWidget(this);
    caixa->setObjectName(QStringLiteral("caixaLogin"));
    caixa->setFixedWidth(260);
    auto* campos = new QVBoxLayout(caixa);
    campos->addWidget(new QLabel(QStringLiteral("Usuário"), caixa));
    campos->addWidget(m_usuario);
    campos->addWidget(new QLabel(QStringLiteral("Senha"), caixa));
    campos->addWidget(m_senha);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_entrar);
    botoes->addWidget(m_cancelar);
    campos->addLayout(botoes);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(titulo, 0, Qt::AlignHCenter);
    layout->addSpacing(40);
    layout->addWidget(caixa, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Enter in the name moves to the password; Enter in the password tries to log in.
    connect(m_usuario, &QLineEdit::returnPressed, m_senha, [this] { m_senha->setFocus(); });
    connect(m_senha, &QLineEdit::returnPressed, this, &TfrmLogin::entrar);
    connect(m_entrar, &QToolButton::clicked, this, &TfrmLogin::entrar);
    connect(m_cancelar, &QToolButton::clicked, this, &TfrmLogin::cancelar);
}

void TfrmLogin::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centred on its screen at every show, then refilled with the saved user name and an empty
    // password.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    m_usuario->setText(m_login.usuarioSalvo());
    m_usuario->setFocus();
    m_senha->clear();
}

bool TfrmLogin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_usuario && evento->type() == QEvent::FocusIn)
        m_senha->clear();
    return QDialog::eventFilter(objeto, evento);
}

void TfrmLogin::entrar()
{
    // A failure returns focus to the box at fault. An error leaves focus where it is, and the
    // window stays open.
    switch (m_login.Entrar(m_usuario->text(), m_senha->text())) {
        case ServicoLogin::Resultado::UsuarioNaoCadastrado:
            m_usuario->setFocus();
            return;
        case ServicoLogin::Resultado::SenhaInvalida:
            m_senha->setFocus();
            return;
        case ServicoLogin::Resultado::Erro:
            return;
        case ServicoLogin::Resultado::Entrou:
            break;
    }
    // Set before accept so that a later close or reject is not turned into a cancel.
    m_podeFechar = true;
    accept();
    // The company choice runs after the login window is accepted. Refusing it sets m_fechaTudo,
    // and the loading notice is shown only otherwise.
    if (selecionaEmpresa && !selecionaEmpresa())
        m_fechaTudo = true;
    else
        mostraAvisoCarregamento();
}

void TfrmLogin::mostraAvisoCarregamento()
{
    // A parentless frameless window that deletes itself when closed; it is kept in m_aviso.
    auto* aviso =
        new QLabel(QStringLiteral("Aguarde... Carregando o Sistema!"), nullptr, Qt::Window | Qt::FramelessWindowHint);
    aviso->setObjectName(QStringLiteral("frmAguarde"));
    aviso->setAttribute(Qt::WA_DeleteOnClose);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setFixedSize(320, 80);
    aviso->setStyleSheet(QStringLiteral("background: white; color: #1d3557; border: 2px solid #1d3557;"));
    if (const QScreen* tela = screen())
        aviso->move(tela->availableGeometry().center() - aviso->rect().center());
    aviso->show();
    m_aviso = aviso;
}

void TfrmLogin::cancelar()
{
    // Marked before the service call, so the program ends even if cancelling fails.
    m_fechaTudo = true;
    try {
        m_login.Cancelar();
    } catch (const db::ErroBanco&) {
        // The program ends anyway; the server drops what was left open.
    }
    m_podeFechar = true;
    // Calls the base reject directly, since TfrmLogin::reject would come back here while
    // m_podeFechar was false.
    QDialog::reject();
}

void TfrmLogin::reject()
{
    // Esc reaches here: before a successful login it becomes a full cancel.
    if (m_podeFechar)
        QDialog::reject();
    else
        cancelar();
}

void TfrmLogin::closeEvent(QCloseEvent* evento)
{
    // Close requests are ignored until login or cancel has allowed closing.
    if (!m_podeFechar) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

}  // namespace tarvo::ui
