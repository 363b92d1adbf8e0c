/*
 * The main window: a tabbed MDI area for child windows, two toolbars whose commands and menu items
 * are QActions known by object name, and status-bar panels for the company and the user.
 * Subsystems tie behaviour to those names through liga and module rules through habilitaPor;
 * aplicaModulos enables or disables the ruled commands after each company load. The first show
 * opens the tile window and starts a 400 ms timer that loads the company, then a 5 ms timer that
 * refreshes the correction catalogue. Every way of closing goes through the exit dialog and
 * encerra, and m_saindo keeps a close already agreed to from asking again.
 */
#include "shell/principal/menu/TfrmMenu.h"

#include "db/ErroBanco.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"
#include "shell/empresa/ui/TfrmAssistenteEmpresa.h"
#include "shell/empresa/ui/TfrmSelecionaEmpresa.h"
#include "shell/principal/Atualizador.h"
#include "shell/principal/ModulosHabilitados.h"
#include "shell/principal/menu/TfrmEncerrar.h"
#include "shell/ui/TextoErro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::ui {

namespace {

// Panel text while the context has no company or no user (code 0); the leading space is part of
// the text.
const QString kAguardando = QStringLiteral(" Aguardando Conexão...");

// A status-bar panel: its picture 5 pixels from the left edge, then the text in navy Arial.
QLabel* criaPainel(QStatusBar* barra, int largura, QStyle::StandardPixmap figura, const char* nome)
{
    // The panel's width is fixed; only its text label is returned, so the caller keeps just what
    // changes.
    auto* painel = new QWidget(barra);
    painel->setFixedWidth(largura);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(5, 0, 0, 0);
    auto* imagem = new QLabel(painel);
    imagem->setPixmap(barra->style()->standardIcon(figura).pixmap(16, 16));
    layout->addWidget(imagem);
    auto* texto = new QLabel(painel);
    texto->setObjectName(QString::fromLatin1(nome));
    texto->setFont(QFont(QStringLiteral("Arial")));
    texto->setStyleSheet(QStringLiteral("color: navy;"));
    // Stretch factor 1: the text takes the space left after the 16×16 picture.
    layout->addWidget(texto, 1);
    barra->addWidget(painel);
    return texto;
}

}  // namespace

TfrmMenu::TfrmMenu(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent)
    : QMainWindow(parent),
      m_dm(dm),
      m_trabalhadores(trabalhadores),
      m_area(new QMdiArea(this)),
      m_inicia(new QTimer(this)),
      m_atualizadados(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Menu Principal Emissor de CT-e"));
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    m_area->setTabsMovable(true);
    m_area->setDocumentMode(true);
    setCentralWidget(m_area);

    // Order matters: liga in ligaComandos looks up the actions that criaBarras creates, and the
    // status panels must exist before atualizaStatus writes to them.
    criaBarras();
    criaBarraStatus();
    ligaComandos();

    m_inicia->setObjectName(QStringLiteral("inicia"));
    // Both timers are single-shot; each is started once from the first show and then by inicia.
    m_inicia->setSingleShot(true);
    m_inicia->setInterval(400);
    connect(m_inicia, &QTimer::timeout, this, &TfrmMenu::inicia);
    m_atualizadados->setObjectName(QStringLiteral("atualizadados"));
    m_atualizadados->setSingleShot(true);
    m_atualizadados->setInterval(5);
    connect(m_atualizadados, &QTimer::timeout, this, &TfrmMenu::atualizadados);
}

TfrmMenu::~TfrmMenu() = default;

// With no tip the text is used: "CIOT" gets the tooltip "CIOT".
QAction* TfrmMenu::criaAcao(const QString& texto, const char* nome, const QString& dica, QStyle::StandardPixmap figura)
{
    auto* a = new QAction(style()->standardIcon(figura), texto, this);
    a->setObjectName(QString::fromLatin1(nome));
    a->setToolTip(dica.isEmpty() ? texto : dica);
    return a;
}

QAction* TfrmMenu::criaMenu(const QString& texto, const char* nome, QMenu* menu, QStyle::StandardPixmap figura)
{
    QAction* a = criaAcao(texto, nome, {}, figura);
    // The action carries the menu; its tooltip is its text unless set again, as for acaoConfig.
    a->setMenu(menu);
    return a;
}

// Menus are children of the window, and so are their items through them, so the recursive
// findChild in acao and liga also reaches item* names.
QMenu* TfrmMenu::menu(const char* nome)
{
    auto* m = new QMenu(this);
    m->setObjectName(QString::fromLatin1(nome));
    return m;
}

// Null when no action has the name; the callers dereference the result directly.
QAction* TfrmMenu::acao(const char* nome) const
{
    return findChild<QAction*>(QString::fromLatin1(nome));
}

void TfrmMenu::criaBarras()
{
    QMenu* gerais = menu("menuGerais");
    gerais->addAction(QStringLiteral("CFOP"))->setObjectName(QStringLiteral("itemCfop"));
    gerais->addAction(QStringLiteral("Backup/Restauração Banco"))->setObjectName(QStringLiteral("itemBackupBanco"));
    gerais->addAction(QStringLiteral("Backup XML"))->setObjectName(QStringLiteral("itemBackupXml"));
    gerais->addAction(QStringLiteral("Cadastro de Usuário"))->setObjectName(QStringLiteral("itemUsuarios"));
    gerais->addAction(QStringLiteral("Integração Contábil"))->setObjectName(QStringLiteral("itemIntegracao"));

    QMenu* relatorios = menu("menuRelatorios");
    relatorios->addAction(QStringLiteral("Status CT-e por Período"))->setObjectName(QStringLiteral("itemStatusCte"));
    relatorios->addAction(QStringLiteral("Status MDF-e por Período"))->setObjectName(QStringLiteral("itemStatusMdfe"));
    relatorios->addAction(QStringLiteral("Status CTe-OS por Período"))
        ->setObjectName(QStringLiteral("itemStatusCteOs"));
    relatorios->addAction(QStringLiteral("Viagem"))->setObjectName(QStringLiteral("itemRelViagem"));
    // The report items are made visible or hidden again each time the menu opens.
    connect(relatorios, &QMenu::aboutToShow, this, &TfrmMenu::aoAbrirRelatorios);

    QMenu* config = menu("menuConfig");
    config->addAction(QStringLiteral("Configurações da empresa"))->setObjectName(QStringLiteral("itemConfigEmpresa"));
    config->addAction(QStringLiteral("Configurações de email"))->setObjectName(QStringLiteral("itemConfigEmail"));
    config->addSeparator();
    config->addAction(QStringLiteral("Geração de SPED"))->setObjectName(QStringLiteral("itemSped"));
    config->addSeparator();
    config->addAction(QStringLiteral("Verificar se há atualização"))->setObjectName(QStringLiteral("itemAtualizacao"));

    auto* primeira = addToolBar(QStringLiteral("Comandos"));
    primeira->setObjectName(QStringLiteral("barraComandos"));
    primeira->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    primeira->setMovable(false);
    primeira->addAction(criaMenu(QStringLiteral("Gerais"), "acaoGerais", gerais, QStyle::SP_DirHomeIcon));
    primeira->addSeparator();
    primeira->addAction(criaAcao(QStringLiteral("Funcionários"), "acaoFuncionarios",
                                 QStringLiteral("Cadastro de Funcionário"), QStyle::SP_FileDialogContentsView));
    primeira->addAction(criaAcao(QStringLiteral("Clientes"), "acaoClientes", QStringLiteral("Cadastro de Cliente"),
                                 QStyle::SP_FileDialogDetailedView));
    primeira->addAction(criaAcao(QStringLiteral("Veículos"), "acaoVeiculos", QStringLiteral("Cadastro de Veículo"),
                                 QStyle::SP_DriveHDIcon));
    primeira->addAction(
        criaAcao(QStringLiteral("Rotas"), "acaoRotas", QStringLiteral("Cadastro de Siglas"), QStyle::SP_DirIcon));
    primeira->addAction(
        criaAcao(QStringLiteral("Siglas"), "acaoSiglas", QStringLiteral("Criar Rotas"), QStyle::SP_DirLinkIcon));
    primeira->addAction(criaAcao(QStringLiteral("CIOT"), "acaoCIOT", {}, QStyle::SP_DriveNetIcon));
    primeira->addAction(
        criaAcao(QStringLiteral("CTe"), "acaoCTe", QStringLiteral("Emitir CT-e"), QStyle::SP_FileDialogNewFolder));
    primeira->addAction(criaAcao(QStringLiteral("CTe-OS"), "acaoCTeOS", {}, QStyle::SP_FileIcon));
    primeira->addAction(
        criaAcao(QStringLiteral("MDFe"), "acaoMDFe", QStringLiteral("Emitir MDF-e"), QStyle::SP_FileLinkIcon));
    // Hidden commands still exist, so subsystems can still tie actions to them.
    for (const char* oculto : {"acaoRotas", "acaoSiglas", "acaoCIOT"})
        acao(oculto)->setVisible(false);
    // The module commands stay off until aplicaModulos runs after the first company load.
    for (const char* modulo : {"acaoCTe", "acaoCTeOS", "acaoMDFe"})
        acao(modulo)->setEnabled(false);

    // The break puts the second toolbar on its own row.
    addToolBarBreak();
    auto* segunda = addToolBar(QStringLiteral("Sistema"));
    segunda->setObjectName(QStringLiteral("barraSistema"));
    segunda->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    segunda->setMovable(false);
    segunda->addAction(
        criaAcao(QStringLiteral("Viagem"), "acaoViagem", QStringLiteral("Controle de Viagem"), QStyle::SP_ArrowRight));
    segunda->addAction(
        criaMenu(QStringLiteral("Relatórios"), "acaoRelatorios", relatorios, QStyle::SP_FileDialogInfoView));
    segunda->addAction(criaMenu(QStringLiteral("Config"), "acaoConfig", config, QStyle::SP_ComputerIcon));
    // Replaces the tooltip criaMenu gave it, which would have been "Config".
    acao("acaoConfig")->setToolTip(QStringLiteral("Configurações"));
    segunda->addSeparator();
    segunda->addAction(criaAcao(QStringLiteral("Empresa"), "acaoEmpresa", QStringLiteral("Seleciona Empresa"),
                                QStyle::SP_BrowserReload));
    segunda->addAction(
        criaAcao(QStringLiteral("Sair"), "acaoSair", QStringLiteral("Sair do sistema"), QStyle::SP_DialogCloseButton));

    // The drop-down commands open their menu on a plain click.
    for (QToolBar* barra : {primeira, segunda}) {
        for (QAction* a : barra->actions()) {
            if (a->menu())
                qobject_cast<QToolButton*>(barra->widgetForAction(a))->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

void TfrmMenu::mostraStatusServico(const QString& texto, const QString& dica)
{
    // The service panel is made on the first call and reused by later ones.
    auto* painel = statusBar()->findChild<QLabel*>(QStringLiteral("painelStatusServico"));
    if (!painel) {
        painel = new QLabel(statusBar());
        painel->setObjectName(QStringLiteral("painelStatusServico"));
        // A permanent widget sits at the right end and is not hidden by temporary status messages.
        statusBar()->addPermanentWidget(painel);
    }
    painel->setText(texto);
    painel->setToolTip(dica);
}

void TfrmMenu::mostraFaixa(const QString& texto)
{
    // Each call adds a separate band on its own toolbar row at the top.
    auto* faixa = new QLabel(texto, this);
    faixa->setObjectName(QStringLiteral("faixaAviso"));
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    faixa->setStyleSheet(
        QStringLiteral("background-color: #b00000; color: white; font-weight: bold; font-size: 14pt; padding: 4px;"));
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraFaixaAviso"));
    barra->setMovable(false);
    barra->addWidget(faixa);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, barra);
}

void TfrmMenu::criaBarraStatus()
{
    QStatusBar* barra = statusBar();
    // The company panel is 300 px wide, the user panel 250 px, the picture panel 50 px.
    m_painelEmpresa = criaPainel(barra, 300, QStyle::SP_ComputerIcon, "painelEmpresa");
    m_painelUsuario = criaPainel(barra, 250, QStyle::SP_DirHomeIcon, "painelUsuario");
    criaPainel(barra, 50, QStyle::SP_DialogApplyButton, "painelImagem");
    atualizaStatus();
}

// The commands of the frame itself; the subsystems tie theirs through liga().
void TfrmMenu::ligaComandos()
{
    liga(QStringLiteral("acaoEmpresa"), [this] { trocaEmpresa(); });
    liga(QStringLiteral("acaoSair"), [this] { sair(); });
    liga(QStringLiteral("itemAtualizacao"), [this] {
        // Both a missing updater and one that failed to start end in this message.
        if (!IniciaAtualizador(m_dm.pastaAplicacao()))
            m_dm.interacao().ExibeMensagem(QStringLiteral("Não há atualizador para executar na pasta do programa (%1).")
                                               .arg(m_dm.pastaAplicacao()),
                                           tituloAplicacao(), QStringLiteral("INFO"));
    });
    liga(QStringLiteral("itemConfigEmpresa"), [this] { configuraEmpresa(); });
    // selecaoEmpresa is what trocaEmpresa calls; SelecionaEmpresa's result is dropped, and the
    // change is detected from the company code instead.
    selecaoEmpresa = [this] { SelecionaEmpresa(m_dm, this); };
}

void TfrmMenu::liga(const QString& comando, std::function<void()> acao)
{
    // findChild searches recursively, so toolbar actions and menu items are both found.
    QAction* a = findChild<QAction*>(comando);
    // The check exists only in debug builds.
    Q_ASSERT_X(a, "TfrmMenu::liga", qPrintable(comando));
    // Every trigger runs the action through executaProtegido, so an error escaping it is shown
    // instead of propagating. Tying the same command twice connects both actions, and both run.
    connect(a, &QAction::triggered, this,
            [this, acao = std::move(acao)] { executaProtegido(m_dm.interacao(), tituloAplicacao(), acao); });
}

void TfrmMenu::habilitaPor(const QString& comando, bool ModulosHabilitados::*modulo)
{
    // One rule per command: a second call for the same name replaces the first. It takes effect at
    // the next aplicaModulos.
    m_regras.insert(comando, modulo);
}

void TfrmMenu::aoCarregarEmpresa(std::function<void()> acao)
{
    // The actions run in the order they were registered, on every company load.
    m_aoCarregarEmpresa.push_back(std::move(acao));
}

void TfrmMenu::defineBackupAoSair(std::function<bool()> backup)
{
    // Replaces any earlier backup; with none set, "Fazer Backup e Fechar" closes without a backup.
    m_backupAoSair = std::move(backup);
}

void TfrmMenu::abreFilha(const std::type_info& classe, const std::function<QWidget*()>& cria)
{
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        // typeid of the dereferenced widget gives its dynamic class, so only a window of exactly
        // that class counts; a subclass opens its own tab.
        if (sub->widget() && typeid(*sub->widget()) == classe) {
            trazParaFrente(sub->widget());
            return;
        }
    }
    // cria runs only when no window of the class is open.
    adicionaFilha(cria());
}

void TfrmMenu::adicionaFilha(QWidget* janela)
{
    QMdiSubWindow* sub = m_area->addSubWindow(janela);
    // Closing the tab deletes the subwindow and the widget inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its tab with it.
    connect(janela, &QObject::destroyed, sub, [sub] { sub->close(); });
    janela->show();
    m_area->setActiveSubWindow(sub);
}

void TfrmMenu::trazParaFrente(QWidget* janela)
{
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        // Linear scan; a widget not in the area changes nothing.
        if (sub->widget() == janela)
            m_area->setActiveSubWindow(sub);
    }
}

// From the last to the first; false when one of them refused to close.
bool TfrmMenu::fechaFilhas()
{
    // Creation order reversed: the newest window is asked first, and a refusal leaves it and all
    // older ones open.
    const QList<QMdiSubWindow*> filhas = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = filhas.crbegin(); it != filhas.crend(); ++it) {
        if (!(*it)->close())
            return false;
    }
    return true;
}

void TfrmMenu::abreAtalhos()
{
    abreJanela<TfrmAtalhos>([this] {
        auto* nova = new TfrmAtalhos;
        connect(nova, &TfrmAtalhos::escolhido, this, &TfrmMenu::aoEscolherAtalho);
        return nova;
    });
    // The tiles are brought in line with the commands whether the window was just made or was
    // already open.
    habilitaAtalhos(*FormAberto<TfrmAtalhos>());
}

// The module tiles follow their toolbar commands.
void TfrmMenu::habilitaAtalhos(TfrmAtalhos& atalhos) const
{
    // Tiles mirror the toolbar commands' enabled state, so they are current only after
    // aplicaModulos has run.
    atalhos.habilita(TfrmAtalhos::Atalho::EmissaoCT, acao("acaoCTe")->isEnabled());
    atalhos.habilita(TfrmAtalhos::Atalho::EmissaoMDF, acao("acaoMDFe")->isEnabled());
    atalhos.habilita(TfrmAtalhos::Atalho::EmissaoCTOS, acao("acaoCTeOS")->isEnabled());
}

void TfrmMenu::aoEscolherAtalho(TfrmAtalhos::Atalho atalho)
{
    using A = TfrmAtalhos::Atalho;
    switch (atalho) {
        case A::Clientes:
            // Register tiles trigger their commands directly; module tiles go through
            // disparaComando, so a click on a greyed tile still gets an answer.
            return acao("acaoClientes")->trigger();
        case A::Funcionarios:
            return acao("acaoFuncionarios")->trigger();
        case A::Veiculos:
            return acao("acaoVeiculos")->trigger();
        case A::Configuracoes:
            return acao("itemConfigEmpresa")->trigger();
        case A::EmissaoCT:
            return disparaComando("acaoCTe");
        case A::EmissaoMDF:
            return disparaComando("acaoMDFe");
        case A::EmissaoCTOS:
            return disparaComando("acaoCTeOS");
        case A::Viagem:
            return acao("acaoViagem")->trigger();
    }
}

// A command with a module rule reads the parameters again: another workstation may have
// changed them.
void TfrmMenu::disparaComando(const char* nome)
{
    QAction* comando = acao(nome);
    const auto regra = m_regras.constFind(QString::fromLatin1(nome));
    // A command without a rule is triggered as is.
    if (regra == m_regras.cend())
        return comando->trigger();
    executaProtegido(m_dm.interacao(), tituloAplicacao(), [&] {
        // The rule is applied to a fresh read: for acaoCTe with rule cte and NUMERO_INICIAL 0, the
        // operator sees "Módulo não habilitado" and nothing opens.
        if (!(ModulosHabilitados::le(m_dm.Conec(), contexto().vCodEmpresa).*(*regra))) {
            m_dm.interacao().ExibeMensagem(QStringLiteral("Módulo não habilitado"), tituloAplicacao(),
                                           QStringLiteral("INFO"));
            return;
        }
        comando->trigger();
    });
}

void TfrmMenu::AtualizaModulos()
{
    // A failed read is shown, and the commands keep the state they had.
    executaProtegido(m_dm.interacao(), tituloAplicacao(),
                     [this] { aplicaModulos(ModulosHabilitados::le(m_dm.Conec(), contexto().vCodEmpresa)); });
}

// A module left off says why in its tooltip.
void TfrmMenu::aplicaModulos(const ModulosHabilitados& modulos)
{
    for (auto regra = m_regras.cbegin(); regra != m_regras.cend(); ++regra) {
        auto* comando = findChild<QAction*>(regra.key());
        const bool habilitado = modulos.*(regra.value());
        const char* const dica = "tarvoDicaHabilitado";
        // The original tooltip is saved in a dynamic property the first time and restored whenever
        // the command is enabled again.
        if (!comando->property(dica).isValid())
            comando->setProperty(dica, comando->toolTip());
        // Only the cteos rule names CT-e OS; the cte and mdfe rules both name the CT-e number,
        // because both follow it.
        const QString numero =
            regra.value() == &ModulosHabilitados::cteos ? QStringLiteral("do CT-e OS") : QStringLiteral("do CT-e");
        comando->setEnabled(habilitado);
        comando->setToolTip(habilitado
                                ? comando->property(dica).toString()
                                : QStringLiteral("Desabilitado: o número inicial %1 da empresa é 0. Informe-o em "
                                                 "Config › Configurações da empresa.")
                                      .arg(numero));
    }
    // The tile window, when open, follows the new state.
    if (auto* atalhos = FormAberto<TfrmAtalhos>())
        habilitaAtalhos(*atalhos);
}

void TfrmMenu::aoAbrirRelatorios()
{
    executaProtegido(m_dm.interacao(), tituloAplicacao(), [this] {
        const ModulosHabilitados modulos = ModulosHabilitados::le(m_dm.Conec(), contexto().vCodEmpresa);
        // Report items are hidden, not disabled, and follow a fresh read each time the menu opens.
        acao("itemStatusCte")->setVisible(modulos.cte);
        acao("itemStatusMdfe")->setVisible(modulos.mdfe);
        acao("itemStatusCteOs")->setVisible(modulos.cteos);
    });
}

void TfrmMenu::atualizaStatus()
{
    const Contexto& ctx = contexto();
    // Company 12 named "ACME" shows "12 - ACME"; code 0 shows the waiting text.
    m_painelEmpresa->setText(ctx.vCodEmpresa ? QStringLiteral("%1 - %2").arg(ctx.vCodEmpresa).arg(ctx.vRazaoEmpresa)
                                             : kAguardando);
    m_painelUsuario->setText(
        ctx.vCodUsuario ? QStringLiteral("%1 - %2 ( %3 )").arg(ctx.vCodUsuario).arg(ctx.vNomeUsuario, ctx.vNomeGrupo)
                        : kAguardando);
}

void TfrmMenu::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // Later shows, such as restoring from minimised, repeat nothing below.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The loading notice is closed once the main window is on screen.
    if (m_avisoCarregamento)
        m_avisoCarregamento->close();
    atualizaStatus();
    abreAtalhos();
    // The company load starts from the event loop 400 ms after this first show returns.
    m_inicia->start();
}

void TfrmMenu::inicia()
{
    m_inicia->stop();
    carregaEmpresa();
    // The catalogue refresh is queued only after the company has loaded.
    m_atualizadados->start();
}

void TfrmMenu::carregaEmpresa()
{
    // The subsystems' load actions run before the module rules are applied.
    for (const auto& acao : m_aoCarregarEmpresa)
        acao();
    AtualizaModulos();
}

void TfrmMenu::atualizadados()
{
    m_atualizadados->stop();
    m_dm.AtualizaCatalogoCorrecao();
}

void TfrmMenu::trocaEmpresa()
{
    const int anterior = contexto().vCodEmpresa;
    selecaoEmpresa();
    atualizaStatus();
    // Choosing the same company, or leaving with "Sair", keeps the open windows and reloads
    // nothing.
    if (contexto().vCodEmpresa == anterior)
        return;
    // The windows of the old company close first; a window that refuses stays open while the new
    // company loads.
    fechaFilhas();
    carregaEmpresa();
}

// The numbering may have changed in the wizard: the modules follow it.
void TfrmMenu::configuraEmpresa()
{
    EditarEmpresa(m_dm, contexto().vCodEmpresa, this);
    // Reloads even when the wizard changed nothing.
    carregaEmpresa();
}

void TfrmMenu::sair()
{
    const int resposta = TfrmEncerrar::Pergunta(this);
    if (resposta == TfrmEncerrar::Cancelar || !encerra(resposta))
        return;
    // Set before close() so closeEvent accepts without asking again; quit then ends the event
    // loop.
    m_saindo = true;
    close();
    QCoreApplication::quit();
}

void TfrmMenu::closeEvent(QCloseEvent* evento)
{
    if (m_saindo) {
        evento->accept();
        return;
    }
    // The title-bar close and any other close come here and get the same dialog as "Sair".
    const int resposta = TfrmEncerrar::Pergunta(this);
    if (resposta == TfrmEncerrar::Cancelar || !encerra(resposta)) {
        evento->ignore();
        return;
    }
    m_saindo = true;
    evento->accept();
}

// The open windows close first (one may refuse: the program then stays); then the
// connection ends.
bool TfrmMenu::encerra(int resposta)
{
    // The backup runs only for "Fazer Backup e Fechar", and only if one was defined; its false
    // keeps the program open before any window is closed.
    if (resposta == TfrmEncerrar::BackupEFechar && m_backupAoSair && !m_backupAoSair())
        return false;
    if (!fechaFilhas())
        return false;
    // The connection ends only after every child window has agreed to close.
    desconecta();
    return true;
}

void TfrmMenu::desconecta()
{
    try {
        // Active transactions are committed in this order before disconnecting.
        for (db::Transacao* transacao : {&m_dm.TRPrinc(), &m_dm.TRPrinc2(), &m_dm.TRAux()}) {
            if (transacao->ativa())
                transacao->commit();
        }
        m_dm.Conec().desconecta();
    } catch (const db::ErroBanco& erro) {
        m_dm.interacao().ExibeMensagem(erro.mensagem(), tituloAplicacao(), QStringLiteral("ERRO"));
    }
}

}  // namespace tarvo::ui
