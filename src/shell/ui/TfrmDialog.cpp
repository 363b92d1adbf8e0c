/*
 * Shows the message box used for errors, questions and information, with widgets placed by hand
 * rather than by a layout. ExibeMensagem fills the kind, text and detail, then runs exec. The show
 * event applies the kind's look and sizes the window to the message; posiciona places everything.
 * "Leia mais" grows the window by a detail panel and shrinks it back. The answer is left in OP.
 */
#include "shell/ui/TfrmDialog.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace tarvo::ui {

namespace {
// Geometry of the dialog: the height is the message's height plus the header, margins and
// button row (67 in all); narrow messages get a fixed width.
constexpr int alturaCabecalho = 30;
constexpr int topoMensagem = 34;
constexpr int margemMensagem = 40;
// Traced: the message sits at y 34 with height h, and the window is h + 67 tall. The buttons start
// at h + 67 − 24 − 3 = h + 40, leaving 6 pixels under the text.
constexpr int acrescimoAltura = 67;
// 40 pixels of margin on each side of the message.
constexpr int acrescimoLargura = 2 * margemMensagem;
constexpr int larguraMinimaMensagem = 190;
// Messages narrower than 190 get this fixed width and are centred instead of placed at the margin.
constexpr int larguraEstreita = 270;
// Wider messages are wrapped to this width.
constexpr int larguraMaximaMensagem = 600;
constexpr int alturaBotao = 24;
constexpr int larguraBotao = 80;
constexpr int alturaDetalhe = 126;
constexpr int larguraComDetalhe = 430;

// The look and buttons that one kind gets.
struct Aparencia {
    QString titulo;
    QColor cor;
    QStyle::StandardPixmap icone;
    bool nao;
    QString sim;
    bool leiaMais;  // when a detail text exists
};

// The kind is trimmed before comparing. Anything other than "PERGUNTA" or "ERRO", including an
// empty kind, looks like information. "INFO" and "INFO2" differ only in allowing "Leia mais".
Aparencia aparencia(const QString& tipo)
{
    const QColor azul(79, 140, 255);
    const QString tipoLimpo = tipo.trimmed();
    if (tipoLimpo == QLatin1String("PERGUNTA"))
        return {QStringLiteral("Confirmação"), azul, QStyle::SP_MessageBoxQuestion, true,
                QStringLiteral("&Sim"),        false};
    if (tipoLimpo == QLatin1String("ERRO"))
        return {QStringLiteral("Erro"),        QColor(255, 81, 81),
                QStyle::SP_MessageBoxCritical, false,
                QStringLiteral("OK"),          true};
    const bool info2 = tipoLimpo == QLatin1String("INFO2");
    return {QStringLiteral("Informação"), azul, QStyle::SP_MessageBoxInformation, false, QStringLiteral("OK"), info2};
}
}  // namespace

// A case-insensitive search for the stems anywhere in the text, so "Deseja EXCLUIR o item?" and
// "cancelamento" both match.
bool perguntaDestrutiva(const QString& mensagem)
{
    static const QRegularExpression destrutiva(QStringLiteral("exclu|inutiliz|cancel|restaur|apag|sobrescrev"),
                                               QRegularExpression::CaseInsensitiveOption);
    return destrutiva.match(mensagem).hasMatch();
}

// Children are positioned only by posiciona, and "&Sim" is the default until aplicaTipo decides.
TfrmDialog::TfrmDialog(QWidget* parent)
    : QDialog(parent),
      m_cabecalho(new QFrame(this)),
      m_icone(new QLabel(m_cabecalho)),
      m_tituloCabecalho(new QLabel(m_cabecalho)),
      m_mensagem(new QLabel(this)),
      m_sim(new QPushButton(QStringLiteral("&Sim"), this)),
      m_nao(new QPushButton(QStringLiteral("&Não"), this)),
      m_leiaMais(new QPushButton(QStringLiteral("Leia mais"), this)),
      m_painelDetalhe(new QFrame(this)),
      m_detalhe(new QPlainTextEdit(m_painelDetalhe))
{
    setObjectName(QStringLiteral("frmDialog"));
    m_cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    m_cabecalho->setAutoFillBackground(true);
    m_icone->setObjectName(QStringLiteral("imgIcone"));
    m_tituloCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont fonteTitulo = m_tituloCabecalho->font();
    fonteTitulo.setBold(true);
    m_tituloCabecalho->setFont(fonteTitulo);
    QPalette paletaTitulo = m_tituloCabecalho->palette();
    paletaTitulo.setColor(QPalette::WindowText, Qt::white);
    m_tituloCabecalho->setPalette(paletaTitulo);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));
    m_sim->setObjectName(QStringLiteral("btnSim"));
    m_nao->setObjectName(QStringLiteral("btnNao"));
    m_leiaMais->setObjectName(QStringLiteral("btnLeiaMais"));
    m_leiaMais->setFlat(true);
    m_painelDetalhe->setObjectName(QStringLiteral("pnlDetalhe"));
    m_painelDetalhe->hide();
    m_detalhe->setObjectName(QStringLiteral("memoDetalhe"));
    m_detalhe->setReadOnly(true);
    m_sim->setDefault(true);

    // The buttons set OP before closing. Esc or the title-bar close rejects without touching OP,
    // which keeps the false set by ExibeMensagem.
    connect(m_sim, &QPushButton::clicked, this, [this] {
        OP = true;
        accept();
    });
    connect(m_nao, &QPushButton::clicked, this, [this] {
        OP = false;
        reject();
    });
    connect(m_leiaMais, &QPushButton::clicked, this, &TfrmDialog::alternaLeiaMais);
}

void TfrmDialog::defineMensagem(const QString& mensagem)
{
    QString texto = mensagem;
    // CRLF must be turned into LF before lone CRs are, or each "\r\n" would become "\n\n", leaving
    // a blank line.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_mensagem->setText(texto);
}

void TfrmDialog::showEvent(QShowEvent* evento)
{
    // Runs before the base show so the size and look are in place when the window appears. ICONE
    // and LeiaMaisMensagen are read here, so they must be set before exec.
    aplicaTipo();
    QDialog::showEvent(evento);
}

void TfrmDialog::aplicaTipo()
{
    const Aparencia a = aparencia(ICONE);
    m_tituloCabecalho->setText(a.titulo);
    QPalette paleta = m_cabecalho->palette();
    paleta.setColor(QPalette::Window, a.cor);
    m_cabecalho->setPalette(paleta);
    m_icone->setPixmap(style()->standardIcon(a.icone).pixmap(22, 22));
    m_nao->setVisible(a.nao);
    m_sim->setText(a.sim);
    // Only a question whose text is destructive moves the default and focus to "&Não".
    const bool padraoNao = a.nao && perguntaDestrutiva(m_mensagem->text());
    m_sim->setDefault(!padraoNao);
    m_nao->setDefault(padraoNao);
    (padraoNao ? m_nao : m_sim)->setFocus();
    // "Leia mais" appears only for kinds that allow it and only when a detail text exists.
    m_leiaMais->setVisible(a.leiaMais && !LeiaMaisMensagen.isEmpty());

    // The message is measured unwrapped first. A 900-pixel line is wrapped to 600 and given the
    // height its text needs at that width, which makes the window 680 wide.
    m_mensagem->setWordWrap(false);
    QSize tamanho = m_mensagem->sizeHint();
    if (tamanho.width() > larguraMaximaMensagem) {
        m_mensagem->setWordWrap(true);
        tamanho = QSize(larguraMaximaMensagem, m_mensagem->heightForWidth(larguraMaximaMensagem));
    }
    m_mensagem->resize(tamanho);
    // For example, a 150-pixel message gives a 270-wide window, while a 300-pixel one gives 300 +
    // 80 = 380.
    const int largura = tamanho.width() >= larguraMinimaMensagem ? tamanho.width() + acrescimoLargura : larguraEstreita;
    // Each show starts with the detail closed, whatever state the last show left.
    m_detalheAberto = false;
    m_painelDetalhe->hide();
    setFixedSize(largura, tamanho.height() + acrescimoAltura);
    posiciona();
}

void TfrmDialog::alternaLeiaMais()
{
    m_detalheAberto = !m_detalheAberto;
    if (m_detalheAberto) {
        m_detalhe->setPlainText(LeiaMaisMensagen);
        // Opening widens the window to at least 430 and adds 126 to its height. Closing removes
        // only the height, so the window keeps any width gained.
        setFixedSize(qMax(width(), larguraComDetalhe), height() + alturaDetalhe);
    } else {
        setFixedSize(width(), height() - alturaDetalhe);
    }
    m_painelDetalhe->setVisible(m_detalheAberto);
    posiciona();
}

void TfrmDialog::posiciona()
{
    const int largura = width();
    // The base height leaves out the open detail panel, so the buttons stay above it and the panel
    // fills the bottom 126 pixels.
    const int alturaBase = height() - (m_detalheAberto ? alturaDetalhe : 0);
    m_cabecalho->setGeometry(0, 0, largura, alturaCabecalho);
    m_icone->setGeometry(6, 4, 22, 22);
    m_tituloCabecalho->setGeometry(34, 0, largura - 40, alturaCabecalho);
    const int xMensagem =
        m_mensagem->width() >= larguraMinimaMensagem ? margemMensagem : (largura - m_mensagem->width()) / 2;
    m_mensagem->move(xMensagem, topoMensagem);
    const int yBotoes = alturaBase - alturaBotao - 3;
    // "&Sim" sits 8 pixels from the right edge, and "&Não", when shown, sits 6 pixels to its left.
    int x = largura - 8 - larguraBotao;
    m_sim->setGeometry(x, yBotoes, larguraBotao, alturaBotao);
    // isVisibleTo is used because during the show event the dialog itself is not yet visible,
    // while the button's own hidden state is already set.
    if (m_nao->isVisibleTo(this)) {
        x -= larguraBotao + 6;
        m_nao->setGeometry(x, yBotoes, larguraBotao, alturaBotao);
    }
    m_leiaMais->setGeometry(8, yBotoes, larguraBotao, alturaBotao);
    m_painelDetalhe->setGeometry(0, alturaBase, largura, alturaDetalhe);
    m_detalhe->setGeometry(6, 0, largura - 12, alturaDetalhe - 6);
}

bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo, const QString& detalhe,
                   QWidget* pai)
{
    // Lives on the stack for the duration of exec, parented to the given widget or else the active
    // window.
    TfrmDialog dialogo(pai ? pai : QApplication::activeWindow());
    dialogo.OP = false;
    dialogo.defineMensagem(mensagem);
    dialogo.setWindowTitle(titulo);
    dialogo.ICONE = tipo;
    dialogo.LeiaMaisMensagen = detalhe;
    dialogo.exec();
    // True only when "&Sim" closed a question, since other kinds hide "&Não" and their "OK" also
    // sets OP.
    return dialogo.OP;
}

}  // namespace tarvo::ui
