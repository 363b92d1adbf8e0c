/*
 * Registers users on top of TfrmCadNovo. There is no form data set, so the grid and the edit page
 * share the users data set from m_cadastro. The edit page has two tabs: the user's fields with the
 * companies released to them, and the user's e-mail sending settings. Company links live in a
 * second data set from m_cadastro, with their own code box and buttons; atualizaControles
 * re-enables those on every state or row change of either data set. Group and company codes come
 * from typing, F2 or Consultar, and for groups also from a new TfrmCadGrupo, and every path ends
 * in escolheGrupo or escolheEmpresa.
 */
#include "shell/ui/TfrmCadUsuario.h"

#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/ui/ConsultasAcesso.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TfrmCadGrupo.h"
#include "shell/ui/TfrmConsNovos.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
constexpr int tamanhoNome = 10;  // USUARIO.NOME_USU
constexpr int tamanhoSenha = 6;  // USUARIO.SENHA_USU

QLineEdit* caixa(const QString& nome, QWidget* pai)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    return edit;
}

QLineEdit* caixaNumerica(const QString& nome, QWidget* pai)
{
    QLineEdit* edit = caixa(nome, pai);
    // The box accepts an empty text or up to nine digits, so toInt cannot overflow: 999999999 is
    // below the int limit of 2147483647.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edit));
    return edit;
}

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}
}  // namespace

TfrmCadUsuario::TfrmCadUsuario(TDM& dm, TFiscMail& envioEmail, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent), m_dm(dm), m_envioEmail(envioEmail), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    // No defineDSFormulario follows, so vinculo() binds the edit widgets to this same data set.
    defineDSPadrao(m_cadastro.usuarios());
    // The third value is the SQL expression the filter uses for that column, so filtering by
    // "Grupo" goes through expressaoNomeGrupo rather than through a column of the user table.
    defineColunas({{QStringLiteral("COD_USU"), QStringLiteral("Código"), QStringLiteral("AA.COD_USU")},
                   {QStringLiteral("NOME_USU"), QStringLiteral("Usuário"), QStringLiteral("AA.NOME_USU")},
                   {QStringLiteral("DESC_GRUPO"), QStringLiteral("Grupo"), CadastroUsuarios::expressaoNomeGrupo()}});
    // The query has no fixed condition and is ordered by AA.COD_USU.
    defineConsulta({CadastroUsuarios::selectUsuarios(), {}, QStringLiteral("AA.COD_USU")});

    m_abas = new QTabWidget(paginaManutencao());
    m_abas->setObjectName(QStringLiteral("pcUsuario"));
    m_abas->addTab(criaAbaUsuario(), QStringLiteral("Usuário"));
    m_abas->addTab(criaAbaEmail(), QStringLiteral("Email"));
    (new QVBoxLayout(paginaManutencao()))->addWidget(m_abas);

    // This runs after both tabs are built, so Enter moves the focus on from every line edit of the
    // edit page; line edits added later are not covered.
    for (QLineEdit* edit : paginaManutencao()->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, edit, [this] { focusNextChild(); });
    connect(Paginas, &QTabWidget::currentChanged, this, &TfrmCadUsuario::aoMudarPagina);
    // tabBarClicked fires only on the operator's click, while currentChanged also fires when code
    // changes the page.
    connect(Paginas->tabBar(), &QTabBar::tabBarClicked, this, &TfrmCadUsuario::aoClicarPagina);
    db::DataSet& usuarios = m_cadastro.usuarios();
    db::DataSet& vinculos = m_cadastro.vinculos();
    connect(&usuarios, &db::DataSet::estadoMudou, this, &TfrmCadUsuario::atualizaControles);
    // The e-mail password box and the company boxes are not bound to columns, so they are cleared
    // by hand when the row changes.
    connect(&usuarios, &db::DataSet::registroMudou, this, [this] {
        m_senhaEmail->clear();
        limpaEmpresa();
    });
    connect(&vinculos, &db::DataSet::estadoMudou, this, &TfrmCadUsuario::atualizaControles);
    connect(&vinculos, &db::DataSet::registroMudou, this, &TfrmCadUsuario::atualizaControles);
    // Errors from the first read are shown in the message dialog rather than ending the
    // constructor.
    protege([this] { Filtrar(); });
    atualizaControles();
}

QWidget* TfrmCadUsuario::criaAbaUsuario()
{
    auto* aba = new QWidget(m_abas);
    aba->setObjectName(QStringLiteral("tsUsuario"));
    QLineEdit* codigo = caixa(QStringLiteral("edtCodigo"), aba);
    codigo->setReadOnly(true);
    QLineEdit* nome = caixa(QStringLiteral("edtUsuario"), aba);
    nome->setMaxLength(tamanhoNome);
    emMaiusculas(nome);
    QLineEdit* senha = caixa(QStringLiteral("edtSenha"), aba);
    senha->setMaxLength(tamanhoSenha);
    senha->setEchoMode(QLineEdit::Password);
    m_grupo = caixaNumerica(QStringLiteral("edtGrupo"), aba);
    // The filter catches F2 on the group box.
    m_grupo->installEventFilter(this);
    QLineEdit* nomeGrupo = caixa(QStringLiteral("edtNomeGrupo"), aba);
    nomeGrupo->setReadOnly(true);
    // NoFocus makes the Tab key skip the read-only name.
    nomeGrupo->setFocusPolicy(Qt::NoFocus);
    m_consultaGrupo = botao(QStringLiteral("btnConsultarGrupo"), QStringLiteral("Consultar"), aba);
    m_incluiGrupo = botao(QStringLiteral("btnIncluirGrupo"), QStringLiteral("Incluir"), aba);

    vinculo().liga(codigo, QStringLiteral("COD_USU"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(nome, QStringLiteral("NOME_USU"));
    vinculo().liga(senha, QStringLiteral("SENHA_USU"));
    vinculo().liga(m_grupo, QStringLiteral("COD_GRUPO"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(nomeGrupo, QStringLiteral("DESC_GRUPO"));

    auto* linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(m_grupo);
    linhaGrupo->addWidget(nomeGrupo, 1);
    linhaGrupo->addWidget(m_consultaGrupo);
    linhaGrupo->addWidget(m_incluiGrupo);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), codigo);
    campos->addRow(QStringLiteral("Usuário"), nome);
    campos->addRow(QStringLiteral("Senha"), senha);
    campos->addRow(QStringLiteral("Grupo"), linhaGrupo);

    auto* empresas = new GradeConsulta(aba);
    empresas->setObjectName(QStringLiteral("gridEmpresas"));
    empresas->ligaDados(m_cadastro.vinculos());
    empresas->defineColunas({{QStringLiteral("COD_EMP"), QStringLiteral("Código")},
                             {QStringLiteral("RAZAO_EMP"), QStringLiteral("Empresa")}});
    m_codEmpresa = caixaNumerica(QStringLiteral("edtCodEmpresa"), aba);
    m_codEmpresa->installEventFilter(this);
    m_nomeEmpresa = caixa(QStringLiteral("edtNomeEmpresa"), aba);
    m_nomeEmpresa->setReadOnly(true);
    m_nomeEmpresa->setFocusPolicy(Qt::NoFocus);
    m_consultaEmpresa = botao(QStringLiteral("btnConsultarEmpresa"), QStringLiteral("Consultar"), aba);
    m_salvaEmpresa = botao(QStringLiteral("btnSalvarEmpresa"), QStringLiteral("Salvar"), aba);
    m_excluiEmpresa = botao(QStringLiteral("btnExcluirEmpresa"), QStringLiteral("Excluir"), aba);
    m_cancelaEmpresa = botao(QStringLiteral("btnCancelarEmpresa"), QStringLiteral("Cancelar"), aba);
    auto* linhaEmpresa = new QHBoxLayout;
    linhaEmpresa->addWidget(new QLabel(QStringLiteral("Empresa"), aba));
    linhaEmpresa->addWidget(m_codEmpresa);
    linhaEmpresa->addWidget(m_nomeEmpresa, 1);
    for (QPushButton* b : {m_consultaEmpresa, m_salvaEmpresa, m_excluiEmpresa, m_cancelaEmpresa})
        linhaEmpresa->addWidget(b);

    auto* layout = new QVBoxLayout(aba);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("Empresas liberadas"), aba));
    layout->addLayout(linhaEmpresa);
    layout->addWidget(empresas, 1);

    connect(m_grupo, &QLineEdit::editingFinished, this, &TfrmCadUsuario::aoSairDoGrupo);
    connect(m_consultaGrupo, &QPushButton::clicked, this, &TfrmCadUsuario::abreConsultaGrupo);
    connect(m_incluiGrupo, &QPushButton::clicked, this, &TfrmCadUsuario::abreCadastroGrupo);
    connect(m_codEmpresa, &QLineEdit::editingFinished, this, &TfrmCadUsuario::aoSairDaEmpresa);
    connect(m_consultaEmpresa, &QPushButton::clicked, this, &TfrmCadUsuario::abreConsultaEmpresa);
    connect(m_salvaEmpresa, &QPushButton::clicked, this, [this] {
        // When the link is not saved, the company boxes are cleared.
        if (!m_cadastro.salvaVinculo())
            limpaEmpresa();
    });
    connect(m_excluiEmpresa, &QPushButton::clicked, this, [this] { protege([this] { m_cadastro.excluiVinculo(); }); });
    connect(m_cancelaEmpresa, &QPushButton::clicked, this, [this] {
        m_cadastro.cancelaVinculo();
        limpaEmpresa();
    });
    return aba;
}

QWidget* TfrmCadUsuario::criaAbaEmail()
{
    auto* aba = new QWidget(m_abas);
    aba->setObjectName(QStringLiteral("tsEmail"));
    m_email = caixa(QStringLiteral("edtEmail"), aba);
    QLineEdit* remetente = caixa(QStringLiteral("edtRemetente"), aba);
    QLineEdit* smtp = caixa(QStringLiteral("edtSmtp"), aba);
    m_emailRetorno = caixa(QStringLiteral("edtEmailRetorno"), aba);
    QLineEdit* porta = caixa(QStringLiteral("edtPorta"), aba);
    m_senhaEmail = caixa(QStringLiteral("edtSenhaEmail"), aba);
    m_senhaEmail->setEchoMode(QLineEdit::Password);
    // The filter catches mouse releases, so a click selects the whole password.
    m_senhaEmail->installEventFilter(this);
    auto* protocolo = new QComboBox(aba);
    protocolo->setObjectName(QStringLiteral("cbTipoAutenticacao"));
    for (const QString& tipo :
         {QStringLiteral("Nenhuma"), QStringLiteral("SSL"), QStringLiteral("TLS"), QStringLiteral("SSL+TLS")})
        protocolo->addItem(tipo, protocolo->count());
    auto* autenticacao = new QComboBox(aba);
    autenticacao->setObjectName(QStringLiteral("cbRequerAutenticacao"));
    // "Sim" carries 1 and "Não" carries 0.
    autenticacao->addItem(QStringLiteral("Sim"), 1);
    autenticacao->addItem(QStringLiteral("Não"), 0);
    QPushButton* testaConexao = botao(QStringLiteral("btnTestarConexao"), QStringLiteral("Testar Conexão"), aba);

    vinculo().liga(m_email, QStringLiteral("EMAIL"));
    vinculo().liga(remetente, QStringLiteral("REMETENTE"));
    vinculo().liga(smtp, QStringLiteral("SMTP"));
    vinculo().liga(m_emailRetorno, QStringLiteral("EMAIL_RETORNO"));
    vinculo().liga(porta, QStringLiteral("PORTA"));
    vinculo().liga(protocolo, QStringLiteral("PROTOCOLOSSL"));
    vinculo().liga(autenticacao, QStringLiteral("AUTENTICACAO"));

    auto* campos = new QFormLayout(aba);
    campos->addRow(QStringLiteral("Email de Envio"), m_email);
    campos->addRow(QStringLiteral("Remetente"), remetente);
    campos->addRow(QStringLiteral("Servidor SMTP"), smtp);
    campos->addRow(QStringLiteral("Email de Retorno"), m_emailRetorno);
    campos->addRow(QStringLiteral("Porta"), porta);
    campos->addRow(QStringLiteral("Senha"), m_senhaEmail);
    campos->addRow(QStringLiteral("Tipo de Autenticação"), protocolo);
    campos->addRow(QStringLiteral("Requer Autenticação"), autenticacao);
    campos->addRow(testaConexao);

    connect(m_email, &QLineEdit::editingFinished, this,
            [this] { protege([this] { m_cadastro.remetenteDefinido(m_email->text()); }); });
    connect(m_senhaEmail, &QLineEdit::editingFinished, this, &TfrmCadUsuario::aoSairDaSenhaEmail);
    connect(testaConexao, &QPushButton::clicked, this, [this] {
        // enviado starts true, so an error caught by protege does not move the focus; only a false
        // result from testaConexao does.
        bool enviado = true;
        protege([this, &enviado] { enviado = m_cadastro.testaConexao(m_envioEmail); });
        if (!enviado)
            m_emailRetorno->setFocus();
    });
    return aba;
}

bool TfrmCadUsuario::eventFilter(QObject* objeto, QEvent* evento)
{
    // F2 opens the look-up for whichever box has it, and the event still goes on to the base
    // filter.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        if (objeto == m_grupo)
            abreConsultaGrupo();
        else if (objeto == m_codEmpresa)
            abreConsultaEmpresa();
    }
    if (objeto == m_senhaEmail && evento->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, m_senhaEmail, &QLineEdit::selectAll);
    return TfrmCadNovo::eventFilter(objeto, evento);
}

void TfrmCadUsuario::aoMudarPagina()
{
    // Only leaving the edit page cancels the pending work and clears the company boxes.
    if (Paginas->currentWidget() == paginaManutencao())
        return;
    m_cadastro.cancelaPendencias();
    limpaEmpresa();
}

// The operator moving to the edit page puts the row in edit state (which tests the right to
// change it), once the page has changed; "Novo", "Alterar" and a double-click set their own
// state.
void TfrmCadUsuario::aoClicarPagina(int pagina)
{
    if (Paginas->widget(pagina) != paginaManutencao())
        return;
    // The deferral lets the page change and the base's sync run first; the lambda checks again
    // that the edit page is shown and that a row is current.
    QTimer::singleShot(0, this, [this] {
        db::DataSet& usuarios = m_cadastro.usuarios();
        if (Paginas->currentWidget() == paginaManutencao() && usuarios.estado() == db::DataSet::Estado::Navegando &&
            usuarios.linhaAtual() >= 0)
            protege([&usuarios] { usuarios.edita(); });
    });
}

void TfrmCadUsuario::aoSairDoGrupo()
{
    // editingFinished also fires on focus loss while browsing, so it is ignored when not editing.
    if (!m_cadastro.usuarios().editando())
        return;
    bool aceito = true;
    protege([this, &aceito] { aceito = m_cadastro.defineGrupo(m_grupo->text()); });
    if (!aceito) {
        m_grupo->clear();
        m_grupo->setFocus();
    }
}

void TfrmCadUsuario::escolheGrupo(int codigo)
{
    if (!m_cadastro.usuarios().editando())
        return;
    // A chosen code goes through the same check as a typed one.
    m_grupo->setText(QString::number(codigo));
    aoSairDoGrupo();
}

void TfrmCadUsuario::aoSairDaEmpresa()
{
    const QString codigo = m_codEmpresa->text().trimmed();
    // An empty box or "0" means no company, and nothing starts while a link is already being
    // edited.
    if (codigo.isEmpty() || codigo == QLatin1String("0") || m_cadastro.vinculos().editando())
        return;
    escolheEmpresa(codigo.toInt());
}

void TfrmCadUsuario::escolheEmpresa(int codigo)
{
    bool iniciado = false;
    protege([this, codigo, &iniciado] { iniciado = m_cadastro.iniciaVinculo(codigo); });
    if (!iniciado) {
        limpaEmpresa();
        return;
    }
    // The box shows the number as toInt read it, and the name comes from the link row that
    // iniciaVinculo prepared.
    m_codEmpresa->setText(QString::number(codigo));
    m_nomeEmpresa->setText(m_cadastro.vinculos().valor(QStringLiteral("RAZAO_EMP")).toString());
}

void TfrmCadUsuario::limpaEmpresa()
{
    m_codEmpresa->clear();
    m_nomeEmpresa->clear();
}

void TfrmCadUsuario::aoSairDaSenhaEmail()
{
    if (!m_senhaEmail->isModified())
        return;
    // isModified is set only by the operator's typing; clearing it first means Enter followed by a
    // focus loss does not save twice.
    m_senhaEmail->setModified(false);
    bool gravada = false;
    protege([this, &gravada] { gravada = m_cadastro.defineSenhaEmail(m_senhaEmail->text()); });
    if (!gravada) {
        m_senhaEmail->clear();
        m_senhaEmail->setFocus();
    }
}

// Opens a look-up whose chosen row gives its code to `escolhe`.
void TfrmCadUsuario::abreConsulta(const DefinicaoConsulta& definicao, const QString& campo,
                                  void (TfrmCadUsuario::*escolhe)(int))
{
    auto* consulta = new TfrmConsNovos(m_dm.Conec(), interacao(), definicao, this);
    connect(consulta, &TfrmConsNovos::escolhido, this,
            [this, campo, escolhe](const QVariantMap& linha) { (this->*escolhe)(linha.value(campo).toInt()); });
    consulta->open();
}

void TfrmCadUsuario::abreConsultaGrupo()
{
    if (m_cadastro.usuarios().editando())
        abreConsulta(consultas::grupos(), QStringLiteral("COD_GRUPO"), &TfrmCadUsuario::escolheGrupo);
}

void TfrmCadUsuario::abreCadastroGrupo()
{
    if (!m_cadastro.usuarios().editando())
        return;
    auto* cadastro = new TfrmCadGrupo(m_dm, true, this);
    // WindowModal blocks this window while the group register is open; that register frees itself
    // when closed.
    cadastro->setWindowModality(Qt::WindowModal);
    connect(cadastro, &TfrmCadGrupo::grupoEscolhido, this, &TfrmCadUsuario::escolheGrupo);
    cadastro->show();
}

void TfrmCadUsuario::abreConsultaEmpresa()
{
    if (m_cadastro.podeEditarVinculos())
        abreConsulta(consultas::empresas(), QStringLiteral("COD_EMP"), &TfrmCadUsuario::escolheEmpresa);
}

void TfrmCadUsuario::atualizaControles()
{
    const bool editando = m_cadastro.usuarios().editando();
    const bool vinculos = m_cadastro.podeEditarVinculos();
    const bool vinculando = m_cadastro.vinculos().editando();
    m_consultaGrupo->setEnabled(editando);
    m_incluiGrupo->setEnabled(editando);
    // The company box and Consultar need linkable data and no link in progress; Excluir also needs
    // a non-empty list.
    m_codEmpresa->setEnabled(vinculos && !vinculando);
    m_consultaEmpresa->setEnabled(vinculos && !vinculando);
    m_salvaEmpresa->setEnabled(vinculando);
    m_cancelaEmpresa->setEnabled(vinculando);
    m_excluiEmpresa->setEnabled(vinculos && !vinculando && !m_cadastro.vinculos().vazio());
}

}  // namespace tarvo::ui
