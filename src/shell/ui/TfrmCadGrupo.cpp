/*
 * The group register window. Its bar buttons run the register's steps through executa, which calls
 * each step under executaProtegido and, only when the step returns true, applies the bar state
 * that follows that action's letter. aplicaEstado clears, locks or unlocks the name and
 * super-group fields and the bar. Closing the window cancels the register's pending edit, and the
 * look-up reports a chosen group's code through grupoEscolhido.
 */
#include "shell/ui/TfrmCadGrupo.h"

#include "shell/DM.h"
#include "shell/ui/BarraCadastro.h"
#include "shell/ui/ConsultasAcesso.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/TextoErro.h"
#include "shell/ui/TfrmConsNovos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
// Limits the typed name to this many characters.
constexpr int tamanhoNome = 50;  // GRUPO_USUARIO.NOME_GRUPO
}  // namespace

TfrmCadGrupo::TfrmCadGrupo(TDM& dm, bool novoGrupo, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_dm(dm),
      m_cadastro(dm),
      m_codigo(new QLineEdit(this)),
      m_nome(new QLineEdit(this)),
      m_super(new QComboBox(this)),
      m_barra(new BarraCadastro(this))
{
    setObjectName(QStringLiteral("frmCadGrupo"));
    setWindowTitle(QStringLiteral("Cadastro de Grupo"));
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_codigo->setObjectName(QStringLiteral("edtCodigo"));
    m_codigo->setReadOnly(true);
    // The code is only filled from the register after a save, never typed.
    m_codigo->setFocusPolicy(Qt::NoFocus);
    m_nome->setObjectName(QStringLiteral("edtGrupo"));
    m_nome->setMaxLength(tamanhoNome);
    emMaiusculas(m_nome);
    m_super->setObjectName(QStringLiteral("cbSuperGrupo"));
    // Index 0 is "SIM"; save passes currentIndex() == 0 as the super-group flag, so no selection
    // (-1) counts as not a super group.
    m_super->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Grupo"), m_nome);
    campos->addRow(QStringLiteral("Super Grupo"), m_super);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_barra);
    layout->addLayout(campos);
    layout->addStretch();

    connect(m_barra->botao(BarraCadastro::Novo), &QPushButton::clicked, this,
            [this] { executa(u'N', [this] { return m_cadastro.novo(); }); });
    connect(m_barra->botao(BarraCadastro::Alterar), &QPushButton::clicked, this,
            [this] { executa(u'A', [this] { return m_cadastro.altera(); }); });
    connect(m_barra->botao(BarraCadastro::Salvar), &QPushButton::clicked, this, [this] {
        executa(u'G', [this] {
            // A refused save keeps the edit state and puts the focus back on the name.
            if (!m_cadastro.salva(m_nome->text(), m_super->currentIndex() == 0)) {
                m_nome->setFocus();
                return false;
            }
            // The code shown is read from the register's grupos data after the save.
            m_codigo->setText(m_cadastro.grupos().valor(QStringLiteral("COD_GRUPO")).toString());
            return true;
        });
    });
    connect(m_barra->botao(BarraCadastro::Cancelar), &QPushButton::clicked, this, [this] {
        // The cancel step returns true, so its state is applied unless cancela throws.
        executa(u'C', [this] {
            m_cadastro.cancela();
            return true;
        });
    });
    connect(m_barra->botao(BarraCadastro::Excluir), &QPushButton::clicked, this,
            [this] { executa(u'E', [this] { return m_cadastro.exclui(); }); });
    connect(m_barra->botao(BarraCadastro::Consulta), &QPushButton::clicked, this, &TfrmCadGrupo::abreConsulta);
    connect(m_barra->botao(BarraCadastro::Sair), &QPushButton::clicked, this, &QWidget::close);

    // The window starts in the state that follows 'C'.
    aplicaEstado(u'C');
    // Clicking Novo runs the same path as the operator's click, so errors are shown the same way.
    if (novoGrupo)
        m_barra->botao(BarraCadastro::Novo)->click();
}

// Runs a step of an action; the screen changes only when the step went through.
void TfrmCadGrupo::executa(QChar acao, const std::function<bool()>& passo)
{
    // feito stays false when the step throws, so an error leaves the screen as it was.
    bool feito = false;
    executaProtegido(m_dm.interacao(), QStringLiteral("Quorvia - Erros"), [&] { feito = passo(); });
    if (feito)
        aplicaEstado(acao);
}

void TfrmCadGrupo::aplicaEstado(QChar acao)
{
    const auto estado = BarraCadastro::estadoApos(acao);
    // When estadoApos gives no state for the letter, nothing on the screen changes.
    if (!estado)
        return;
    if (estado->limpa) {
        m_codigo->clear();
        m_nome->clear();
        m_super->setCurrentIndex(-1);
    }
    m_nome->setReadOnly(!estado->editavel);
    m_super->setEnabled(estado->editavel);
    m_barra->habilita(*estado);
    if (estado->editavel)
        m_nome->setFocus();
}

void TfrmCadGrupo::abreConsulta()
{
    // Parented to this window, so it is deleted with it at the latest.
    auto* consulta = new TfrmConsNovos(m_dm.Conec(), m_dm.interacao(), consultas::grupos(), this);
    connect(consulta, &TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
        // Only COD_GRUPO of the chosen row is forwarded, as an int, which is 0 when the field is
        // absent.
        emit grupoEscolhido(linha.value(QStringLiteral("COD_GRUPO")).toInt());
    });
    consulta->show();
}

void TfrmCadGrupo::closeEvent(QCloseEvent* evento)
{
    // Cancels on every close, including one right after a save.
    m_cadastro.cancela();
    QWidget::closeEvent(evento);
}

}  // namespace tarvo::ui
