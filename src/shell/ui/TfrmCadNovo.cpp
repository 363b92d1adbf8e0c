/*
 * Builds the window every register shares: a toolbar above a tab widget with a look-up page and an
 * edit page. Each toolbar action goes through acaoDoOperador, so a pending right check runs first
 * and any error reaches the message dialog. A descendant attaches the grid's data set with
 * defineDSPadrao and may add a form data set with defineDSFormulario. The state and row signals of
 * those data sets drive atualizaBotoes and the deferred right check. With a form data set, rows
 * pass between grid and form by the key columns: leFormulario loads the form from the grid's key,
 * and mostraFormularioNaLista makes the form's row current in the grid.
 */
#include "shell/ui/TfrmCadNovo.h"

#include "shell/Interacao.h"
#include "shell/ui/BarraCadastro.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/JanelaNaFrente.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TextoErro.h"
#include "shell/ui/VinculoCampos.h"

#include <QCloseEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString tituloPermissao = QStringLiteral("Quorvia - Permissões");
const QString mensagemPermissao = QStringLiteral("Você não tem permissão para esta função");
const QString tituloErros = QStringLiteral("Quorvia - Erros");

// The page passed as parent owns the button, so Qt deletes it along with the page.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}
}  // namespace

TfrmCadNovo::TfrmCadNovo(Interacao& interacao, VerificaAcesso acesso, QWidget* parent)
    : QWidget(parent), m_interacao(interacao), m_acesso(std::move(acesso))
{
    // After closeEvent accepts, Qt deletes the window, so callers must not keep pointers to it
    // once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The toolbar has to exist before ligaAcoes and atualizaBotoes, because both dereference the
    // button pointers it fills in.
    layout->addWidget(criaBarra());
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // Paginas has to exist first, because the look-up page is created as its child.
    m_consultaPagina = criaConsulta();
    m_manutencao = new QWidget(Paginas);
    m_manutencao->setObjectName(QStringLiteral("tsManutencao"));
    Paginas->addTab(m_consultaPagina, QStringLiteral("Consulta"));
    Paginas->addTab(m_manutencao, QStringLiteral("Manutenção"));
    layout->addWidget(Paginas);
    ligaAcoes();
    // No data set is attached yet, so the state counts as Fechado and every toolbar button except
    // sair stays disabled until defineDSPadrao.
    atualizaBotoes();
    instalaNavegacaoTeclado(this);
}

TfrmCadNovo::~TfrmCadNovo() = default;

QWidget* TfrmCadNovo::criaBarra()
{
    auto* barra = BarraCadastro::daLista(this);
    // The buttons are kept in protected members, so atualizaBotoes and descendants can reach them.
    novo = barra->botao(BarraCadastro::Novo);
    gravar = barra->botao(BarraCadastro::Salvar);
    cancelar = barra->botao(BarraCadastro::Cancelar);
    alterar = barra->botao(BarraCadastro::Alterar);
    excluir = barra->botao(BarraCadastro::Excluir);
    Atualizar = barra->botao(BarraCadastro::Consulta);
    sair = barra->botao(BarraCadastro::Sair);
    return barra;
}

QWidget* TfrmCadNovo::criaConsulta()
{
    auto* pagina = new QWidget(Paginas);
    pagina->setObjectName(QStringLiteral("tsConsulta"));
    edtFiltro = new QLineEdit(pagina);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    emMaiusculas(edtFiltro);
    mantemEnterProprio(edtFiltro);
    btnFiltro = botao(QStringLiteral("btnFiltro"), QStringLiteral("Filtrar"), pagina);
    Localizar = new QLineEdit(pagina);
    Localizar->setObjectName(QStringLiteral("Localizar"));
    emMaiusculas(Localizar);
    VisualizaConsulta = new GradeConsulta(pagina);
    VisualizaConsulta->setObjectName(QStringLiteral("VisualizaConsulta"));

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtro:"), pagina));
    // The filter box takes two shares of the spare width and "Busca Fina" takes one.
    filtros->addWidget(edtFiltro, 2);
    filtros->addWidget(btnFiltro);
    filtros->addWidget(new QLabel(QStringLiteral("Busca Fina:"), pagina));
    filtros->addWidget(Localizar, 1);
    auto* coluna = new QVBoxLayout(pagina);
    coluna->addLayout(filtros);
    coluna->addWidget(VisualizaConsulta);
    return pagina;
}

void TfrmCadNovo::ligaAcoes()
{
    acaoDoOperador(novo, [this] { aoNovo(); });
    acaoDoOperador(gravar, [this] { aoGravar(); });
    acaoDoOperador(cancelar, [this] { aoCancelar(); });
    acaoDoOperador(alterar, [this] { aoAlterar(); });
    acaoDoOperador(excluir, [this] { aoExcluir(); });
    acaoDoOperador(Atualizar, [this] { aoAtualizar(); });
    // sair skips acaoDoOperador, because closeEvent settles the pending right check itself.
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    // Filtrar is virtual, so a descendant's override runs here.
    connect(btnFiltro, &QPushButton::clicked, this, [this] { protege([this] { Filtrar(); }); });
    // Enter in the filter box clicks the button, so the filter goes through the same protected
    // path.
    connect(edtFiltro, &QLineEdit::returnPressed, btnFiltro, &QPushButton::click);
    // textEdited fires only on the operator's typing, not on setText.
    connect(Localizar, &QLineEdit::textEdited, this,
            [this](const QString& texto) { VisualizaConsulta->buscaFina(texto); });
    connect(VisualizaConsulta, &QAbstractItemView::doubleClicked, this, &TfrmCadNovo::abreDaLista);
    connect(VisualizaConsulta, &GradeConsulta::falhou, this,
            [this](const QString& texto) { m_interacao.ExibeMensagem(texto, tituloErros, QStringLiteral("ERRO")); });
}

// An insert or edit whose right is still to be tested is settled before anything else is done
// with the row, so that nothing is posted without the right.
void TfrmCadNovo::acaoDoOperador(QPushButton* botao, const std::function<void()>& acao)
{
    // acao is captured by value, so the function outlives the temporary lambda that ligaAcoes
    // passes in.
    connect(botao, &QPushButton::clicked, this, [this, acao] {
        verificaPermissaoPendente();
        protege(acao);
    });
}

void TfrmCadNovo::defineDSPadrao(db::DataSet& dados)
{
    // Only a pointer is kept; the window does not delete the data set.
    m_dados = &dados;
    VisualizaConsulta->ligaDados(dados);
    m_vinculo = new VinculoCampos(dados, this);
    connect(m_vinculo, &VinculoCampos::falhou, VisualizaConsulta, &GradeConsulta::falhou);
    connect(&dados, &db::DataSet::estadoMudou, this, &TfrmCadNovo::aoMudarEstado);
    connect(&dados, &db::DataSet::registroMudou, this, &TfrmCadNovo::atualizaBotoes);
    // Before the grid leaves its row, any pending insert or edit without the right is cancelled.
    connect(VisualizaConsulta, &GradeConsulta::antesDeMover, this, &TfrmCadNovo::verificaPermissaoPendente);
    atualizaBotoes();
}

void TfrmCadNovo::defineDSFormulario(db::DataSet& formulario, const QStringList& chaves)
{
    m_formulario = &formulario;
    m_chavesFormulario = chaves;
    // Deleting the grid's binder drops every binding made through vinculo() before this call; if
    // defineDSPadrao was never called, this deletes null and does nothing.
    delete m_vinculo;
    m_vinculo = new VinculoCampos(formulario, this);
    connect(m_vinculo, &VinculoCampos::falhou, VisualizaConsulta, &GradeConsulta::falhou);
    connect(&formulario, &db::DataSet::estadoMudou, this, &TfrmCadNovo::aoMudarEstado);
    connect(&formulario, &db::DataSet::registroMudou, this, &TfrmCadNovo::atualizaBotoes);
    // Opening the edit tab re-syncs the form with the grid's current row.
    connect(Paginas, &QTabWidget::currentChanged, this, [this] {
        if (Paginas->currentWidget() == m_manutencao)
            protege([this] { sincronizaFormulario(); });
    });
    atualizaBotoes();
}

void TfrmCadNovo::defineColunas(const QList<ColunaGrade>& colunas)
{
    VisualizaConsulta->defineColunas(colunas);
}

QString TfrmCadNovo::Busca_campo() const
{
    return VisualizaConsulta->campoBusca();
}

QString TfrmCadNovo::Descricao_campo_Busca() const
{
    return VisualizaConsulta->tituloBusca();
}

QString TfrmCadNovo::padraoFiltro() const
{
    return ui::padraoFiltro(edtFiltro->text());
}

void TfrmCadNovo::Filtrar()
{
    // With no search column chosen, an empty expression is passed on.
    const ColunaGrade* coluna = VisualizaConsulta->colunaBusca();
    aplicaFiltro(*m_dados, m_consulta, coluna ? coluna->expressao() : QString(), edtFiltro->text());
}

void TfrmCadNovo::protege(const std::function<void()>& acao)
{
    executaProtegido(m_interacao, tituloErros, acao);
}

void TfrmCadNovo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restore, so only the
    // program's own show resets the page, the search column and the focus.
    if (evento->spontaneous())
        return;
    VisualizaConsulta->escolheColunaBusca(0);
    Paginas->setCurrentWidget(m_consultaPagina);
    ordenaTabulacao(m_manutencao);
    pulaSomenteLeitura(m_manutencao);
    if (janelaNaFrente(this))
        edtFiltro->setFocus();
    atualizaBotoes();
}

void TfrmCadNovo::keyPressEvent(QKeyEvent* evento)
{
    // Escape goes through close(), so the cancel question in closeEvent still applies.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TfrmCadNovo::closeEvent(QCloseEvent* evento)
{
    // An edit without the right is cancelled here with the refusal message, so the operator is not
    // also asked to confirm the cancel.
    verificaPermissaoPendente();
    // m_dados is tested because DSFormulario dereferences it when there is no form data set.
    if (m_dados && DSFormulario().editando()) {
        if (!m_interacao.ExibeMensagem(QStringLiteral("Registro está sendo editado e será cancelado."),
                                       QStringLiteral("Quorvia"), QStringLiteral("PERGUNTA"))) {
            // A refusal keeps the window open with the edit intact.
            evento->ignore();
            return;
        }
        DSFormulario().cancela();
    }
    evento->accept();
}

void TfrmCadNovo::atualizaBotoes()
{
    using Estado = db::DataSet::Estado;
    // While the form is editing, its state rules the toolbar; otherwise the grid's state does.
    // Example: form in Inserindo enables gravar, cancelar and excluir only; grid in Navegando
    // enables novo, alterar, excluir and Atualizar.
    const db::DataSet* dados = m_formulario && m_formulario->editando() ? m_formulario : m_dados;
    const Estado estado = dados ? dados->estado() : Estado::Fechado;
    const bool navegando = estado == Estado::Navegando;
    const bool editando = estado == Estado::Inserindo || estado == Estado::Editando;
    novo->setEnabled(navegando);
    gravar->setEnabled(editando);
    cancelar->setEnabled(editando);
    alterar->setEnabled(navegando);
    // Excluir stays enabled during an edit, because aoExcluir can drop a pending insert.
    excluir->setEnabled(navegando || editando);
    Atualizar->setEnabled(navegando);
}

// The right is tested once the data set has finished entering the new state: cancelling from
// inside the state change would cut the insert or edit short under the data set's feet.
void TfrmCadNovo::aoMudarEstado(db::DataSet::Estado estado)
{
    atualizaBotoes();
    if (estado != db::DataSet::Estado::Inserindo && estado != db::DataSet::Estado::Editando)
        return;
    // The flag makes the check run once: whichever comes first (the queued call, a toolbar click,
    // a grid move or a close) clears it, and the others return at once.
    m_verificacaoPendente = true;
    // The queued call runs only after control returns to the event loop, once the data set has
    // finished its state change.
    QMetaObject::invokeMethod(this, &TfrmCadNovo::verificaPermissaoPendente, Qt::QueuedConnection);
}

void TfrmCadNovo::verificaPermissaoPendente()
{
    if (!m_verificacaoPendente)
        return;
    m_verificacaoPendente = false;
    // The row may have left edit state before the queued call runs; then there is nothing to
    // cancel.
    if (!m_dados || !DSFormulario().editando())
        return;
    const bool inserindo = DSFormulario().estado() == db::DataSet::Estado::Inserindo;
    // "I" is tested for an insert and "A" for an edit of a stored row.
    if (temPermissao(inserindo ? QStringLiteral("I") : QStringLiteral("A")))
        return;
    DSFormulario().cancela();
    mostraSemPermissao();
}

// Without a check to ask, or when the check itself fails, the right is refused.
bool TfrmCadNovo::temPermissao(const QString& tipoAcesso)
{
    bool permitido = false;
    protege([&] { permitido = m_acesso && m_acesso(Funcao, tipoAcesso); });
    return permitido;
}

void TfrmCadNovo::mostraSemPermissao()
{
    m_interacao.ExibeMensagem(mensagemPermissao, tituloPermissao, QStringLiteral("INFO"));
}

bool TfrmCadNovo::temRegistroAtual() const
{
    // linhaAtual below zero means the open grid has no current row.
    return m_dados && m_dados->aberto() && m_dados->linhaAtual() >= 0;
}

void TfrmCadNovo::abreDaLista()
{
    if (!temRegistroAtual() || !permiteAbrir())
        return;
    // Only reading the form is protected, so the edit page is shown even when that read fails.
    protege([this] { leFormulario(); });
    mostraManutencao();
}

void TfrmCadNovo::mostraManutencao()
{
    Paginas->setCurrentWidget(m_manutencao);
}

void TfrmCadNovo::focaPrimeiroCampo()
{
    if (!DSFormulario().editando())
        return;
    if (QWidget* campo = primeiroCampo(m_manutencao))
        campo->setFocus(Qt::TabFocusReason);
}

// The buttons of the edit just disabled would hand the focus on to the next one in the chain
// ("Excluir"): it goes to "Novo" instead.
void TfrmCadNovo::focaAposEdicao()
{
    if (!DSFormulario().editando() && novo->isEnabled())
        novo->setFocus(Qt::OtherFocusReason);
}

void TfrmCadNovo::aoNovo()
{
    mostraManutencao();
    // Without a form data set, leFormulario returns at once and the insert goes into the grid's
    // data set.
    if (!DSFormulario().aberto())
        leFormulario();
    DSFormulario().insere();
    // The right is tested now rather than on the queued call, so an operator without it is stopped
    // before the focus reaches the fields.
    verificaPermissaoPendente();
    focaPrimeiroCampo();
}

void TfrmCadNovo::aoAlterar()
{
    if (!temRegistroAtual() || !permiteAlterar())
        return;
    // The form is reloaded so that the edit starts from the grid row's stored values.
    leFormulario();
    mostraManutencao();
    DSFormulario().edita();
    verificaPermissaoPendente();
    focaPrimeiroCampo();
}

// The stored row is read again, so that the list shows what the database joins to it.
void TfrmCadNovo::aoGravar()
{
    db::DataSet& dados = DSFormulario();
    if (dados.editando()) {
        dados.grava();
        // With a single data set, all of it is re-read; with a form, the grid is re-read by the
        // stored row's key, as in mostraFormularioNaLista.
        if (!m_formulario)
            dados.atualiza();
        else if (m_dados->aberto())
            m_dados->atualiza(chaveDe(dados));
    }
    focaAposEdicao();
}

void TfrmCadNovo::aoCancelar()
{
    DSFormulario().cancela();
    // The form may have stored a row during the edit, so the grid is moved to it.
    if (m_formulario)
        mostraFormularioNaLista();
    focaAposEdicao();
}

void TfrmCadNovo::aoAtualizar()
{
    // m_dados is dereferenced without a test; Atualizar is enabled only in Navegando, which
    // requires an attached data set.
    m_dados->atualiza();
    if (m_formulario && Paginas->currentWidget() == m_manutencao)
        leFormulario();
}

// A row being inserted is not stored yet: deleting it only drops the insert.
void TfrmCadNovo::aoExcluir()
{
    const bool inserindo = DSFormulario().estado() == db::DataSet::Estado::Inserindo;
    // The checks run in a fixed order: a row to act on, then the right "E", then the descendant's
    // veto, which a pending insert skips because it has no stored row, then the confirmation.
    if (!inserindo && !temRegistroAtual())
        return;
    if (!temPermissao(QStringLiteral("E"))) {
        mostraSemPermissao();
        return;
    }
    if (!inserindo && !permiteExcluir())
        return;
    if (!m_interacao.ExibeMensagem(QStringLiteral("Tem certeza que deseja excluir este registro?"),
                                   QStringLiteral("Quorvia"), QStringLiteral("PERGUNTA")))
        return;
    if (inserindo)
        DSFormulario().cancela();
    else if (m_formulario)
        excluiPeloFormulario();
    else
        m_dados->exclui();
}

QVariantMap TfrmCadNovo::chaveDe(const db::DataSet& dados) const
{
    QVariantMap chave;
    for (const QString& coluna : m_chavesFormulario)
        chave[coluna] = dados.aberto() ? dados.valor(coluna) : QVariant();
    return chave;
}

// The form reads the grid's current row again (none: it opens empty, for a new row).
void TfrmCadNovo::leFormulario()
{
    // Nothing happens without a form or while the form is editing, so unsaved changes are never
    // overwritten.
    if (!m_formulario || m_formulario->editando())
        return;
    const QVariantMap chave = chaveDe(*m_dados);
    // Each key column is set as the query parameter of the same name.
    for (auto it = chave.begin(); it != chave.end(); ++it)
        m_formulario->defineParametro(it.key(), it.value());
    m_formulario->abre();
}

// The edit page shown by its tab follows the grid's current row; while a row is being changed,
// the grid goes back to it, so that what acts on the grid's row acts on the row shown.
void TfrmCadNovo::sincronizaFormulario()
{
    // Only the edit of a stored row moves the grid back; an insert is left alone.
    if (m_formulario->estado() == db::DataSet::Estado::Editando)
        mostraFormularioNaLista();
    // A re-read is skipped when the form is editing or already holds the grid's row, so no
    // needless query is run.
    if (m_formulario->editando() || (m_formulario->aberto() && chaveDe(*m_formulario) == chaveDe(*m_dados)))
        return;
    leFormulario();
}

// A row the form stored during the edit (a new one that its pages needed stored) appears in the
// list and is its current row.
void TfrmCadNovo::mostraFormularioNaLista()
{
    if (m_formulario->linhaAtual() < 0 || !m_dados->aberto())
        return;
    const QVariantMap chave = chaveDe(*m_formulario);
    // The grid is re-read only when it is on another row.
    if (chave != chaveDe(*m_dados))
        m_dados->atualiza(chave);
}

// The form deletes the row, so that its hooks run; the list keeps its place.
void TfrmCadNovo::excluiPeloFormulario()
{
    // The form must hold the grid's row before it deletes; if the form is editing, the row it is
    // editing is deleted.
    if (!m_formulario->editando())
        leFormulario();
    // Example: deleting row 5 of six loaded rows, with no more to fetch, leaves five rows, and
    // irPara(min(5, 4)) lands on the new last row. If more rows remain to fetch, they are fetched
    // until index 5 exists, which puts the row after the deleted one there. An emptied list gives
    // -1.
    const int linha = m_dados->linhaAtual();
    m_formulario->exclui();
    m_dados->atualiza(QVariantMap());
    while (linha >= m_dados->quantidade() && m_dados->temMaisLinhas())
        m_dados->buscaMais();
    m_dados->irPara(std::min(linha, m_dados->quantidade() - 1));
    if (Paginas->currentWidget() == m_manutencao)
        leFormulario();
}

}  // namespace tarvo::ui
