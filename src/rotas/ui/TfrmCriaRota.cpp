/*
 * Builds the route editor window and keeps it a view of rotas::EditorRota. Every button, box and
 * lookup hands its input to the editor inside executa, which runs it under the shared error
 * handling and then calls mostra to redraw the whole window from the editor's state. The window
 * owns the directions service and lends it by reference to the editor. Adding a point opens a side
 * panel that disables the main area until it is confirmed or cancelled. The abbreviation and route
 * lookups are modal dialogs whose chosen row goes back to the editor or to the panel.
 */
#include "rotas/ui/TfrmCriaRota.h"

#include "registers/ui/CamposCadastro.h"
#include "rotas/ui/TfrmConsultasRota.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TextoErro.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

// An action button with its object name; an empty dica leaves the tooltip empty.
QPushButton* botao(const char* nome, const QString& texto, QWidget* pai, const QString& dica = {})
{
    QPushButton* b = botaoAcao(QString::fromLatin1(nome), texto, pai);
    b->setToolTip(dica);
    return b;
}

}  // namespace

// m_editor is built from *m_direcoes, which works only because m_direcoes is declared before
// m_editor and so is moved in first; swapping the two members would hand the editor an empty
// pointer.
TfrmCriaRota::TfrmCriaRota(TDM& dm, std::unique_ptr<rotas::ServicoDirecoes> direcoes, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_direcoes(std::move(direcoes)), m_editor(dm, *m_direcoes)
{
    setObjectName(QStringLiteral("frmCriaRota"));
    setWindowTitle(QStringLiteral("Criar Rota"));
    // The window frees itself when closed, so Sair ends its life as well.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criaBarra());
    m_principal = criaPrincipal();
    layout->addWidget(m_principal, 1);
    m_painelPonto = criaPainelPonto();
    // The point panel starts hidden; only the "+" button shows it.
    m_painelPonto->hide();
    layout->addWidget(m_painelPonto);
    resize(1100, 650);
    // mostra reads every widget pointer set by the three cria* calls, so it has to come after
    // them; with codRota 0 it shows the creating state.
    mostra();
    instalaNavegacaoTeclado(this);
}

TfrmCriaRota::~TfrmCriaRota() = default;

void TfrmCriaRota::executa(const std::function<void()>& acao)
{
    // Failures are reported under the title "Cadastro de Rotas".
    executaProtegido(m_dm.interacao(), QStringLiteral("Cadastro de Rotas"), acao);
    // mostra runs after each action, so even an action that returns false leaves the window
    // matching the editor.
    mostra();
}

QWidget* TfrmCriaRota::criaBarra()
{
    auto* barra = new QWidget(this);
    auto* linha = new QHBoxLayout(barra);
    m_novo = botao("btnNovo", QStringLiteral("Novo"), barra);
    QPushButton* salvar = botao("btnSalvar", QStringLiteral("Salvar"), barra);
    m_excluir = botao("btnExcluir", QStringLiteral("Excluir"), barra);
    QPushButton* carregar = botao("btnCarregarRota", QStringLiteral("Carregar Rota"), barra);
    QPushButton* sair = botao("btnSair", QStringLiteral("Sair"), barra);
    m_status = new QLabel(barra);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setMinimumWidth(180);
    for (QPushButton* b : {m_novo, salvar, m_excluir, carregar, sair})
        linha->addWidget(b);
    linha->addStretch(1);
    linha->addWidget(m_status);
    // The bool results of novo, salva and exclui are ignored: the redraw after them shows what
    // changed.
    connect(m_novo, &QPushButton::clicked, this, [this] { executa([this] { m_editor.novo(); }); });
    connect(salvar, &QPushButton::clicked, this, [this] { executa([this] { m_editor.salva(); }); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { executa([this] { m_editor.exclui(); }); });
    connect(carregar, &QPushButton::clicked, this, [this] { carregaRota(); });
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    return barra;
}

QWidget* TfrmCriaRota::criaPrincipal()
{
    auto* area = new QWidget(this);
    auto* layout = new QHBoxLayout(area);
    auto* principal = new QGroupBox(QStringLiteral(" Rota Principal "), area);
    auto* form = new QFormLayout(principal);
    // Builds one end row: a 15-character abbreviation box, a lookup button and a read-only address
    // box that takes no focus and is filled only by mostra. alvo 1 is the origin, 2 the
    // destination; the created boxes are written into the member pointers passed by reference.
    const auto extremo = [this, principal, form](const char* nomeSigla, const char* nomeEndereco, const QString& rotulo,
                                                 int alvo, QLineEdit*& sigla, QLineEdit*& endereco) {
        sigla = caixaMaiuscula(QString::fromLatin1(nomeSigla), 15, principal);
        endereco = new QLineEdit(principal);
        endereco->setObjectName(QString::fromLatin1(nomeEndereco));
        endereco->setReadOnly(true);
        endereco->setFocusPolicy(Qt::NoFocus);
        QPushButton* consulta = botao(alvo == 1 ? "btnSiglaDe" : "btnSiglaPara", QStringLiteral("..."), principal,
                                      QStringLiteral("Localizar Sigla"));
        sigla->setMaximumWidth(120);
        consulta->setFixedWidth(32);
        auto* linha = new QHBoxLayout;
        linha->addWidget(sigla);
        linha->addWidget(consulta);
        linha->addWidget(endereco, 1);
        form->addRow(rotulo, linha);
        connect(consulta, &QPushButton::clicked, this, [this, alvo] { abreConsultaSigla(alvo); });
        // Leaving the box sends its text to the editor, which looks up the stored address; the
        // redraw then fills the address box, empty for an unknown abbreviation.
        connect(sigla, &QLineEdit::editingFinished, this, [this, alvo, sigla] {
            executa([this, alvo, sigla] {
                alvo == 1 ? m_editor.defineSiglaOrigem(sigla->text()) : m_editor.defineSiglaDestino(sigla->text());
            });
        });
    };
    extremo("edtSiglaDe", "edtEnderecoDe", QStringLiteral("De :"), 1, m_siglaDe, m_enderecoDe);
    extremo("edtSiglaPara", "edtEnderecoPara", QStringLiteral("Para :"), 2, m_siglaPara, m_enderecoPara);
    QPushButton* calcula =
        botao("btnBuscarRotas", QStringLiteral("Buscar Rota"), principal, QStringLiteral("Buscra Rotas"));
    connect(calcula, &QPushButton::clicked, this, [this] { executa([this] { m_editor.calculaRota(); }); });
    // Enter in the destination box clicks Buscar Rota, so typing both ends and pressing Enter
    // computes the route.
    connect(m_siglaPara, &QLineEdit::returnPressed, calcula, &QPushButton::click);
    m_distancia = new QLabel(principal);
    m_distancia->setObjectName(QStringLiteral("lblDistancia"));
    form->addRow(calcula, m_distancia);

    m_pontos = new QListWidget(principal);
    m_pontos->setObjectName(QStringLiteral("lstPontos"));
    auto* botoesPontos = new QHBoxLayout;
    QPushButton* adiciona =
        botao("btnAdicionaPonto", QStringLiteral("+"), principal, QStringLiteral("Adicionar ponto"));
    QPushButton* remove = botao("btnRemovePonto", QStringLiteral("-"), principal, QStringLiteral("Excluir ponto"));
    QPushButton* sobe = botao("btnSobePonto", QStringLiteral("↑"), principal, QStringLiteral("Subir ponto"));
    QPushButton* desce = botao("btnDescePonto", QStringLiteral("↓"), principal, QStringLiteral("Descer ponto"));
    for (QPushButton* b : {adiciona, remove, sobe, desce})
        botoesPontos->addWidget(b);
    form->addRow(new QLabel(QStringLiteral("Pontos de Passagem"), principal));
    form->addRow(m_pontos);
    form->addRow(botoesPontos);
    // The panel's boxes are cleared for each new point, and the main area is disabled so the point
    // list cannot change while the panel is open.
    connect(adiciona, &QPushButton::clicked, this, [this] {
        m_enderecoPonto->clear();
        m_siglaPonto->clear();
        m_parada->setChecked(false);
        m_principal->setEnabled(false);
        m_painelPonto->show();
        m_enderecoPonto->setFocus();
    });
    // Makes a click handler for an editor member taking a row index; with no row selected,
    // currentRow is -1 and nothing runs, so these buttons never pass -1 to the editor.
    const auto noSelecionado = [this](bool (rotas::EditorRota::*acao)(int)) {
        return [this, acao] {
            const int indice = m_pontos->currentRow();
            if (indice >= 0)
                executa([this, acao, indice] { (m_editor.*acao)(indice); });
        };
    };
    connect(remove, &QPushButton::clicked, this, noSelecionado(&rotas::EditorRota::removePonto));
    connect(sobe, &QPushButton::clicked, this, noSelecionado(&rotas::EditorRota::sobePonto));
    connect(desce, &QPushButton::clicked, this, noSelecionado(&rotas::EditorRota::descePonto));
    layout->addWidget(principal, 3);

    // The right column holds the candidate routes and the detail lines, both refilled by mostra.
    auto* resultados = new QVBoxLayout;
    m_rotasDisponiveis = new QListWidget(area);
    m_rotasDisponiveis->setObjectName(QStringLiteral("lstRotasDisponiveis"));
    m_detalhe = new QTreeWidget(area);
    m_detalhe->setObjectName(QStringLiteral("trvDetalheRota"));
    m_detalhe->setHeaderHidden(true);
    resultados->addWidget(new QLabel(QStringLiteral("Rotas Disponíveis :"), area));
    resultados->addWidget(m_rotasDisponiveis);
    resultados->addWidget(new QLabel(QStringLiteral("Detalhe da Rota :"), area));
    resultados->addWidget(m_detalhe, 1);
    layout->addLayout(resultados, 2);
    return area;
}

QWidget* TfrmCriaRota::criaPainelPonto()
{
    auto* painel = new QGroupBox(QStringLiteral("Ponto de Passagem"), this);
    auto* form = new QFormLayout(painel);
    m_enderecoPonto = caixaMaiuscula(QStringLiteral("edtEnderecoPonto"), 1024, painel);
    m_siglaPonto = caixaMaiuscula(QStringLiteral("edtSiglaPonto"), 15, painel);
    m_parada = new QCheckBox(QStringLiteral("Ponto de Parada?"), painel);
    m_parada->setObjectName(QStringLiteral("chkParada"));
    QPushButton* consulta = botao("btnSiglaPonto", QStringLiteral("..."), painel, QStringLiteral("Localizar Sigla"));
    auto* linhaSigla = new QHBoxLayout;
    linhaSigla->addWidget(m_siglaPonto);
    linhaSigla->addWidget(consulta);
    form->addRow(QStringLiteral("Endereço :"), m_enderecoPonto);
    form->addRow(QStringLiteral("Sigla :"), linhaSigla);
    form->addRow(m_parada);
    auto* botoes = new QHBoxLayout;
    QPushButton* confirma = botao("btnConfirmaPonto", QStringLiteral("Confirmar"), painel);
    QPushButton* cancela = botao("btnCancelaPonto", QStringLiteral("Cancelar"), painel);
    botoes->addWidget(confirma);
    botoes->addWidget(cancela);
    form->addRow(botoes);
    connect(consulta, &QPushButton::clicked, this, [this] { abreConsultaSigla(3); });
    // Enter in the point's abbreviation box replaces the address with the one stored for it, empty
    // when there is none; the user can still edit it.
    connect(m_siglaPonto, &QLineEdit::returnPressed, this,
            [this] { executa([this] { m_enderecoPonto->setText(m_editor.enderecoSigla(m_siglaPonto->text())); }); });
    connect(confirma, &QPushButton::clicked, this, [this] { confirmaPonto(); });
    // Cancelling leaves the editor untouched; what was typed is cleared when "+" opens the panel
    // again.
    connect(cancela, &QPushButton::clicked, this, [this] {
        m_painelPonto->hide();
        m_principal->setEnabled(true);
    });
    return painel;
}

void TfrmCriaRota::confirmaPonto()
{
    executa([this] {
        // A refused point, such as a stop-over without an abbreviation, keeps the panel open with
        // its values so the user can correct them; only a success closes it.
        if (!m_editor.adicionaPonto(m_enderecoPonto->text(), m_siglaPonto->text(), m_parada->isChecked()))
            return;
        m_painelPonto->hide();
        m_principal->setEnabled(true);
    });
}

// Targets 1 and 2 go straight to the editor; any other target only fills the panel's boxes with
// the row's abbreviation and address, and the point is added later on Confirmar.
void TfrmCriaRota::abreConsultaSigla(int alvo)
{
    auto* consulta = new TfrmConsSigla(m_dm, alvo, this);
    connect(consulta, &TfrmConsNovos::escolhido, this, [this, alvo](const QVariantMap& linha) {
        // The abbreviation is trimmed before use, so blanks around the row's value never reach the
        // editor.
        const QString sigla = linha.value(QStringLiteral("SIGLA")).toString().trimmed();
        executa([this, alvo, sigla, &linha] {
            if (alvo == 1)
                m_editor.defineSiglaOrigem(sigla);
            else if (alvo == 2)
                m_editor.defineSiglaDestino(sigla);
            else {
                m_siglaPonto->setText(sigla);
                m_enderecoPonto->setText(linha.value(QStringLiteral("ENDERECO")).toString());
            }
        });
    });
    // exec blocks until the dialog closes; the choice has already been handled by the slot above.
    consulta->exec();
}

void TfrmCriaRota::carregaRota()
{
    auto* consulta = new TfrmConsRota(m_dm, this);
    connect(consulta, &TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
        // Only the chosen row's COD is used; carrega reads the route and computes it again.
        executa([this, cod = linha.value(QStringLiteral("COD")).toInt()] { m_editor.carrega(cod); });
    });
    consulta->exec();
}

void TfrmCriaRota::mostra()
{
    // A non-zero codRota means a stored route is being edited; Novo and Excluir are enabled only
    // then.
    const bool editando = m_editor.codRota() != 0;
    m_status->setText(m_editor.status());
    m_novo->setEnabled(editando);
    m_excluir->setEnabled(editando);
    m_siglaDe->setText(m_editor.siglaOrigem());
    m_enderecoDe->setText(m_editor.enderecoOrigem());
    m_siglaPara->setText(m_editor.siglaDestino());
    m_enderecoPara->setText(m_editor.enderecoDestino());
    m_distancia->setText(m_editor.distanciaTexto());

    // The selected row survives the rebuild, clamped to the new last row: with row 2 selected
    // among three points, removing one leaves two and selects row 1; -1 stays -1. The selection
    // keeps its index, so after sobePonto it marks the point that moved down, not the one that
    // moved up.
    const int selecionado = m_pontos->currentRow();
    m_pontos->clear();
    for (const auto& ponto : m_editor.pontos()) {
        // Each item reads "address ( title )"; stop-overs get the apply icon and the other points
        // an arrow.
        auto* item = new QListWidgetItem(ponto.endereco + QStringLiteral(" ( ") + ponto.titulo + QStringLiteral(" )"));
        item->setIcon(style()->standardIcon(ponto.parada ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowRight));
        m_pontos->addItem(item);
    }
    m_pontos->setCurrentRow(std::min(selecionado, int(m_pontos->count()) - 1));
    m_rotasDisponiveis->clear();
    m_rotasDisponiveis->addItems(m_editor.rotasDisponiveis());
    m_detalhe->clear();
    for (const QString& linha : m_editor.detalhe())
        m_detalhe->addTopLevelItem(new QTreeWidgetItem(QStringList{linha}));
}

}  // namespace tarvo::ui
