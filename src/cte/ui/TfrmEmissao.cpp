/*
 * A CT-e issuing form built on TfrmCadNovo. It has a list page showing a grid of CT-e rows with
 * document-action buttons, and a maintenance page whose tabs edit the current CT-e. The
 * constructor sets the cadastro's list and cte data sets as the default and form data sets, builds
 * the grid and buttons, and then listens to the record, state and value signals of the cte data
 * set. Those handlers keep the toolbar, the tab pair chosen by MODELO, the ICMS values and each
 * PainelLista in step with the current row. Calls into the cadastro that can fail go through
 * protege. NF-e import calls back into cadastraRemetente, which blocks in a local event loop until
 * the client register window is gone.
 */
#include "cte/ui/TfrmEmissao.h"

#include "cte/EstadoCte.h"
#include "cte/ui/DelegadoStatus.h"
#include "cte/ui/PainelLista.h"
#include "registers/ui/TFrmConsCli.h"
#include "registers/ui/TfrmCadCliente.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/JanelaNaFrente.h"
#include "registers/ui/FonteVisoesCadastros.h"
#include "shell/ui/TFrameViews.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tarvo::ui {

TfrmEmissao::TfrmEmissao(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent),
      m_dm(dm),
      m_trabalhadores(trabalhadores),
      m_cadastro(dm),
      m_importacao(m_cadastro),
      m_views(new TFrameViews(dm.Conec(), fonteVisoesCadastros(), this))
{
    setObjectName(QStringLiteral("frmEmissao"));
    setWindowTitle(QStringLiteral("Emissão de CT-e"));
    defineDSPadrao(m_cadastro.lista());
    defineDSFormulario(m_cadastro.cte(), {QStringLiteral("COD_EMP"), QStringLiteral("COD")});
    m_importacao.cadastraRemetente = [this](const nfe::TEmitenteNFe& emitente, const QString& cnpj) {
        cadastraRemetente(emitente, cnpj);
    };
    criaLista();
    criaBarraDocumentos();
    criaEdicao();

    db::DataSet& cte = m_cadastro.cte();
    connect(&cte, &db::DataSet::registroMudou, this, &TfrmEmissao::aoMudarRegistro);
    connect(&cte, &db::DataSet::estadoMudou, this, &TfrmEmissao::aoMudarEstado);
    connect(&cte, &db::DataSet::valorMudou, this, &TfrmEmissao::aoMudarValor);
    // Changing page alters which panels are visible, so both the edit-only buttons and the open
    // lists are recomputed.
    connect(Paginas, &QTabWidget::currentChanged, this, [this] {
        atualizaBarra();
        atualizaListas();
    });
    // The data is opened only after the connections above, so the signals from the first row
    // already reach the handlers.
    protege([this] { m_cadastro.abre(); });
    atualizaBarra();
}

QList<ColunaGrade> TfrmEmissao::colunasLista()
{
    return {{QStringLiteral("STATUS_GERAL"), QStringLiteral(" Status ")},
            {QStringLiteral("COD"), QStringLiteral("Código")},
            {QStringLiteral("SERIE"), QStringLiteral(" Série")},
            {QStringLiteral("NUMERO"), QStringLiteral(" Número")},
            {QStringLiteral("DH_EMI"), QStringLiteral(" Data")},
            {QStringLiteral("VALOR_PRESTACAO"), QStringLiteral(" Valor ")},
            {QStringLiteral("NOME_REMETENTE"), QStringLiteral(" Remetente")},
            {QStringLiteral("NOME_TOMADOR"), QStringLiteral(" Tomador")},
            {QStringLiteral("NOME_EXPEDIRO"), QStringLiteral(" Expedidor")},
            {QStringLiteral("NOME_RECEBEDOR"), QStringLiteral(" Recebedor ")},
            {QStringLiteral("NOME_DESTINATARIO"), QStringLiteral(" Destinatário")}};
}

void TfrmEmissao::criaLista()
{
    defineColunas(colunasLista());
    // Column 0 (STATUS_GERAL) is drawn by DelegadoStatus, which reads the list data set, at a
    // fixed width of 100.
    VisualizaConsulta->setItemDelegateForColumn(0, new DelegadoStatus(m_cadastro.lista(), VisualizaConsulta));
    VisualizaConsulta->setColumnWidth(0, 100);
    VisualizaConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    VisualizaConsulta->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Key presses on the grid go to eventFilter below before the grid sees them.
    VisualizaConsulta->installEventFilter(this);
    VisualizaConsulta->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copiar = new QAction(QStringLiteral("Copiar Chave do CTe"), VisualizaConsulta);
    copiar->setObjectName(QStringLiteral("acCopiarChave"));
    connect(copiar, &QAction::triggered, this, &TfrmEmissao::CopiarChave);
    m_gerarConemb = new QAction(QStringLiteral("Gerar Arquivo CONEMB"), VisualizaConsulta);
    m_gerarConemb->setObjectName(QStringLiteral("acGerarConemb"));
    VisualizaConsulta->addAction(copiar);
    VisualizaConsulta->addAction(m_gerarConemb);
}

void TfrmEmissao::criaBarraDocumentos()
{
    const auto cria = [this](Acao acao, const char* nome, const QString& texto, QWidget* pai) {
        auto* b = new QPushButton(texto, pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        m_botoes[acao] = b;
        return b;
    };
    // The action row is added below whatever page 0 already holds.
    auto* painelAcoes = new QWidget(Paginas->widget(0));
    painelAcoes->setObjectName(QStringLiteral("pnlAcoes"));
    auto* linha = new QHBoxLayout(painelAcoes);
    linha->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cria(Acao::ConsultaWS, "btnConsultaWS", QStringLiteral("Consulta WS"), painelAcoes),
                           cria(Acao::ConsultaCte, "btnConsultaCte", QStringLiteral("Consulta CT-e"), painelAcoes),
                           cria(Acao::Enviar, "btnEnviar", QStringLiteral("Enviar"), painelAcoes),
                           cria(Acao::Inutilizar, "btnInutilizar", QStringLiteral("Inutilizar"), painelAcoes),
                           cria(Acao::Cancelar, "btnCancelarCte", QStringLiteral("Cancelar"), painelAcoes),
                           cria(Acao::Email, "btnEmail", QStringLiteral("Email"), painelAcoes),
                           cria(Acao::Imprimir, "btnImprimir", QStringLiteral("Imprimir"), painelAcoes),
                           cria(Acao::CartaCorrecao, "btnCartaCorrecao", QStringLiteral("Carta Correçao"), painelAcoes),
                           cria(Acao::DownloadXml, "btnDownloadXml", QStringLiteral("Download XML"), painelAcoes),
                           cria(Acao::Conemb, "btnConemb", QStringLiteral("CONEMB"), painelAcoes)})
        linha->addWidget(b);
    linha->addStretch();
    Paginas->widget(0)->layout()->addWidget(painelAcoes);

    QWidget* barra = novo->parentWidget();
    auto* ferramentas = qobject_cast<QHBoxLayout*>(barra->layout());
    // Inserting from count()-1 onward keeps the toolbar's last item at the end. For example, with
    // 6 items the new buttons take positions 5 to 9 and the old last item moves to 10.
    int posicao = ferramentas->count() - 1;
    // m_novoComXml is created inline instead of through cria, so it has no entry in m_botoes and
    // is named and wired separately.
    for (QPushButton* b : {cria(Acao::EnviarBarra, "btnEnviarBarra", QStringLiteral("  Enviar  "), barra),
                           cria(Acao::Visualizar, "btnVisualizar", QStringLiteral("  Visualizar  "), barra),
                           m_novoComXml = new QPushButton(QStringLiteral("  Novo com XML  "), barra),
                           cria(Acao::SalvarPdf, "btnSalvarPdf", QStringLiteral("Salvar PDF"), barra),
                           cria(Acao::SalvarXml, "btnSalvarXml", QStringLiteral("Salvar XML"), barra)})
        ferramentas->insertWidget(posicao++, b);
    m_novoComXml->setObjectName(QStringLiteral("btnNovoComXml"));
    // Switches to the maintenance page and its first tab before importing, so the imported CT-e is
    // shown where it is edited.
    connect(m_novoComXml, &QPushButton::clicked, this, [this] {
        Paginas->setCurrentWidget(paginaManutencao());
        m_edicao->setCurrentIndex(0);
        protege([this] { m_importacao.NovoComXml(); });
    });
    // Hidden from the start, and atualizaBarra shows it only on the first edit tab.
    m_botoes[Acao::EnviarBarra]->hide();
}

void TfrmEmissao::Filtrar()
{
    m_cadastro.filtra(Busca_campo(), edtFiltro->text());
}

void TfrmEmissao::showEvent(QShowEvent* evento)
{
    TfrmCadNovo::showEvent(evento);
    // Only non-spontaneous shows, such as a call to show(), reset the form. Shows driven by the
    // window system leave the page and row as they were.
    if (evento->spontaneous())
        return;
    // The zero-delay timer runs after the show has finished, and the reset is skipped unless
    // janelaNaFrente passes.
    QTimer::singleShot(0, this, [this] {
        if (!janelaNaFrente(this))
            return;
        if (m_cadastro.lista().aberto())
            m_cadastro.lista().primeiro();
        Paginas->setCurrentIndex(0);
        VisualizaConsulta->setFocus();
    });
}

// Ctrl shortcuts of the grid (deleting a row among them) never act; Enter opens the CT-e.
bool TfrmEmissao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == VisualizaConsulta && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Any Ctrl combination is consumed, so the grid never receives it.
        if (tecla->modifiers().testFlag(Qt::ControlModifier))
            return true;
        // The keypad flag is masked out, so Enter on the keypad counts as plain Return.
        if ((tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            abreDaLista();
            return true;
        }
    }
    return TfrmCadNovo::eventFilter(objeto, evento);
}

QList<int> TfrmEmissao::linhasSelecionadas() const
{
    QList<int> linhas;
    for (const QModelIndex& indice : VisualizaConsulta->selectionModel()->selectedRows())
        linhas.append(indice.row());
    const int atual = DSPadrao()->linhaAtual();
    // When nothing is selected, the current row stands in, and with no current row (-1) the result
    // is empty.
    if (linhas.isEmpty() && atual >= 0)
        linhas.append(atual);
    return linhas;
}

void TfrmEmissao::CopiarChave()
{
    const db::DataSet& lista = m_cadastro.lista();
    // A closed list and a blank or whitespace-only key both end in the "sem chave" error.
    const QString chave = lista.aberto() ? lista.valor(QStringLiteral("ENVIO_CHAVE")).toString().trimmed() : QString();
    if (chave.isEmpty()) {
        interacao().ExibeMensagem(QStringLiteral("CT-e sem chave!"), QStringLiteral("Emissor de CTe"),
                                  QStringLiteral("ERRO"));
        return;
    }
    QApplication::clipboard()->setText(chave);
    interacao().ExibeMensagem(QStringLiteral("A chave do CT-e foi copiada!"), QStringLiteral("Emissor de CTe"),
                              QStringLiteral("INFO"));
}

void TfrmEmissao::InsereMotorista(int codigo)
{
    protege([this, codigo] { m_cadastro.InsereMotorista(codigo); });
}

void TfrmEmissao::InsereVeiculo(int codigo)
{
    protege([this, codigo] { m_cadastro.InsereVeiculo(codigo); });
}

void TfrmEmissao::atualizaBarra()
{
    using Estado = db::DataSet::Estado;
    const Estado estado = m_cadastro.cte().estado();
    const bool edicao = Paginas->currentWidget() == paginaManutencao();
    m_botoes[Acao::Visualizar]->setVisible(edicao);
    // Shown only on the first tab of the maintenance page, and enabled only while browsing, never
    // during insert or edit.
    m_botoes[Acao::EnviarBarra]->setVisible(edicao && m_edicao->currentIndex() == 0);
    m_botoes[Acao::EnviarBarra]->setEnabled(estado == Estado::Navegando);
    m_novoComXml->setEnabled(!m_cadastro.cte().editando());
}

void TfrmEmissao::aoMudarEstado()
{
    atualizaBarra();
    // A post keeps the operator on the pages of the row just stored.
    const db::DataSet& cte = m_cadastro.cte();
    // Recording the code after a post makes the next aoMudarRegistro see the same code, so the
    // tabs are not reset back to the first.
    if (cte.estado() == db::DataSet::Estado::Navegando && cte.linhaAtual() >= 0)
        m_codigoAtual = cte.valor(QStringLiteral("COD"));
    // A new row may carry another MODELO or CST, so the tab pair and ICMS fields are refreshed.
    if (m_cadastro.cte().estado() == db::DataSet::Estado::Inserindo) {
        atualizaModal();
        atualizaCamposIcms();
    }
}

// Another row: every page goes back to its first one and the lists follow the row.
void TfrmEmissao::aoMudarRegistro()
{
    const db::DataSet& cte = m_cadastro.cte();
    // While editing, the stored code stands in, so no reset happens mid-edit. A move from code 12
    // to 13 while browsing sends every tab in m_abas back to index 0.
    const QVariant codigo = cte.aberto() && !cte.editando() ? cte.valor(QStringLiteral("COD")) : m_codigoAtual;
    if (codigo != m_codigoAtual) {
        m_codigoAtual = codigo;
        for (QTabWidget* aba : m_abas)
            aba->setCurrentIndex(0);
    }
    atualizaModal();
    atualizaCamposIcms();
    atualizaListas();
    // m_rotuloRota may be null. When it exists, it shows the label that the cadastro derives from
    // FLUXO_ROTA, and it is blank while the data set is closed.
    if (m_rotuloRota)
        m_rotuloRota->setText(m_cadastro.cte().aberto()
                                  ? m_cadastro.rotuloRota(m_cadastro.cte().valor(QStringLiteral("FLUXO_ROTA")))
                                  : QString());
}

void TfrmEmissao::aoMudarValor(const QString& campo)
{
    if (campo == QLatin1String("CST"))
        atualizaCamposIcms();
    if (campo == QLatin1String("CST") || campo == QLatin1String("BC") || campo == QLatin1String("P_ICMS") ||
        campo == QLatin1String("PC_RED_BC"))
        recalculaIcms();
    if (campo == QLatin1String("MODELO"))
        atualizaModal();
    else if (campo == QLatin1String("MODO") && m_alteraTomador)
        m_alteraTomador->setVisible(m_cadastro.cte().valor(campo).toInt() == 3);
}

// The ICMS values follow the CST, rate and reduction as they are typed. Without a service value
// there is nothing to compute from, and a base typed by hand is kept.
void TfrmEmissao::recalculaIcms()
{
    db::DataSet& cte = m_cadastro.cte();
    // m_calculandoIcms blocks re-entry while CalculaIcms runs, since any value it writes to a
    // watched field would emit valorMudou again. A VALOR_PRESTACAO of zero or less skips the
    // calculation.
    if (m_calculandoIcms || !cte.editando() || cte.valor(QStringLiteral("VALOR_PRESTACAO")).toDouble() <= 0)
        return;
    m_calculandoIcms = true;
    protege([this] { m_cadastro.CalculaIcms(); });
    m_calculandoIcms = false;
}

// Leaving the first page of a CT-e being inserted stores it, so its lists have its code.
void TfrmEmissao::aoMudarAbaEdicao(int indice)
{
    // The first post happens only when leaving tab 0 of a row in insert mode. If it is still
    // inserting afterwards, the post was refused, so the tab returns to 0 and m_abaAnterior is
    // left unchanged.
    if (m_abaAnterior == 0 && indice != 0 && m_cadastro.cte().estado() == db::DataSet::Estado::Inserindo) {
        protege([this] { m_cadastro.cte().grava(); });
        if (m_cadastro.cte().estado() == db::DataSet::Estado::Inserindo) {
            m_edicao->setCurrentIndex(0);
            return;
        }
        // After a successful post the row goes back into edit mode, so the other tabs keep editing
        // it.
        protege([this] { m_cadastro.cte().edita(); });
    }
    m_abaAnterior = indice;
    atualizaBarra();
    atualizaListas();
}

// A list is open while its page shows and the CT-e has a code.
void TfrmEmissao::atualizaListas()
{
    for (PainelLista* p : m_paineis) {
        cte::ListaCte& lista = p->lista();
        const QVariant codigo = m_cadastro.cte().aberto() ? m_cadastro.cte().valor(QStringLiteral("COD")) : QVariant();
        // isVisibleTo is false for a panel on a hidden tab, so lists off-screen, or with no CT-e
        // code, are closed.
        const bool mostra = p->isVisibleTo(this) && !codigo.isNull();
        if (!mostra) {
            if (lista.aberta())
                lista.fecha();
            continue;
        }
        // A list reopens when it was closed or still holds another CT-e's rows.
        if (!lista.aberta() || lista.codCte() != codigo)
            protege([this, &lista] { m_cadastro.abreLista(lista); });
    }
}

void TfrmEmissao::atualizaModal()
{
    // A negative index means those tabs do not exist. MODELO 0 shows and enables m_abaRodoviario,
    // 1 does the same for m_abaAquaviario, and any other value disables both; a closed data set
    // counts as 0.
    if (m_abaRodoviario < 0)
        return;
    const int modelo = m_cadastro.cte().aberto() ? m_cadastro.cte().valor(QStringLiteral("MODELO")).toInt() : 0;
    m_edicao->setTabVisible(m_abaRodoviario, modelo == 0);
    m_edicao->setTabEnabled(m_abaRodoviario, modelo == 0);
    m_edicao->setTabVisible(m_abaAquaviario, modelo == 1);
    m_edicao->setTabEnabled(m_abaAquaviario, modelo == 1);
}

void TfrmEmissao::validaParte(const CampoParte& campo)
{
    if (!m_cadastro.cte().editando())
        return;
    // valido starts true, so a call that throws is reported by protege but does not clear the
    // field.
    bool valido = true;
    protege([&] { valido = m_cadastro.validaParte(campo.parte, campo.codigo->text()); });
    if (!valido) {
        campo.codigo->clear();
        campo.codigo->setFocus();
    }
}

void TfrmEmissao::abreConsultaCliente(int alvo)
{
    // The CT-e is put into edit mode first, and if that fails no look-up opens.
    protege([this] {
        if (!m_cadastro.cte().editando())
            m_cadastro.cte().edita();
    });
    if (!m_cadastro.cte().editando())
        return;
    auto* consulta = new TFrmConsCli(m_dm, this);
    consulta->Tag = alvo;
    connect(consulta, &TFrmConsCli::clienteEscolhido, this, [this](int destino, int codigo, const QString&) {
        for (const CampoParte& campo : m_partes) {
            // Destinations are one-based relative to parte. For example, destino 2 fills the field
            // whose parte converts to 1, then validates it as if it had been typed.
            if (int(campo.parte) + 1 != destino)
                continue;
            campo.codigo->setText(QString::number(codigo));
            validaParte(campo);
        }
    });
    consulta->exec();
}

// The client register in-line on a new client filled from the NF-e's issuer; returns when it
// was closed.
void TfrmEmissao::cadastraRemetente(const nfe::TEmitenteNFe& emitente, const QString& cnpj)
{
    // The window may be destroyed before the loop starts. The QPointer then becomes null and exec
    // is skipped, since destroyed has already fired and could not quit the loop.
    QPointer<TfrmCadCliente> janela = new TfrmCadCliente(m_dm, m_trabalhadores);
    janela->vCadCliCte = true;
    QEventLoop espera;
    connect(janela, &QObject::destroyed, &espera, &QEventLoop::quit);
    janela->show();
    db::DataSet& clientes = janela->cadastro().clientes();
    clientes.insere();
    cte::ImportacaoNFe::preencheCliente(clientes, emitente, cnpj);
    // Fields filled from the NF-e issuer become read-only, and names not found are skipped.
    for (const char* nome : {"edtCnpjCpf", "edtRazaoSocial", "edtFantasia"})
        if (auto* caixa = janela->findChild<QLineEdit*>(QString::fromLatin1(nome)))
            caixa->setReadOnly(true);
    if (janela)
        espera.exec();
}

bool TfrmEmissao::transmitidoComChave()
{
    const cte::StatusCte s = cte::StatusCte::doDataSet(m_cadastro.cte());
    // Returns true, with a message, only when the CT-e is both transmitted and has a key. In every
    // other case it returns false silently.
    if (s.transmitido() && s.temChave()) {
        interacao().ExibeMensagem(QStringLiteral("CT-e Já foi transmitido! "), QStringLiteral("Emissor de CT-e"),
                                  QStringLiteral("INFO"));
        return true;
    }
    return false;
}

}  // namespace tarvo::ui
