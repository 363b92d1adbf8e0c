// The pages of the CT-e window's edit page.
#include "cte/CalculoIcms.h"
#include "cte/ui/DialogosCte.h"
#include "cte/ui/PainelLista.h"
#include "cte/ui/TfrmEmissao.h"
#include "registers/ui/CamposCadastro.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TFrmConsCli.h"
#include "registers/ui/VinculoVisao.h"
#include "rotas/ui/TfrmConsultasRota.h"
#include "shell/DM.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TFrameViews.h"
#include "shell/ui/TfrmConsNovos.h"
#include "shell/ui/VinculoCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
using Opcoes = QList<QPair<QString, QVariant>>;
using Formato = VinculoCampos::Formato;

// Creates a line edit whose object name is the given ASCII name; a tamanho of 0 or less keeps Qt's
// default maximum length instead of setting one.
QLineEdit* caixa(const char* nome, QWidget* pai, int tamanho = 0)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        c->setMaxLength(tamanho);
    return c;
}

// Labels hold accented Portuguese text, so literals are read as UTF-8; reading them as Latin-1
// would turn each accented letter into two wrong characters.
QString t(const char* texto)
{
    return QString::fromUtf8(texto);
}

// A page taller than a 768-line screen scrolls instead of being cut.
QScrollArea* rolavel(QWidget* pagina)
{
    // widgetResizable makes the page follow the viewport's size rather than keep its own, and
    // NoFrame keeps the scroll area from drawing a border inside the tab.
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(pagina);
    return rolagem;
}
}  // namespace

// Every tab widget made here is recorded in m_abas and reruns atualizaListas whenever its current
// page changes, so nested pages the user opens trigger it as well.
QTabWidget* TfrmEmissao::abas(const QString& nome, QWidget* pai)
{
    auto* a = new QTabWidget(pai);
    a->setObjectName(nome);
    m_abas.append(a);
    connect(a, &QTabWidget::currentChanged, this, [this] { atualizaListas(); });
    return a;
}

// All list panels are created here, so each one gets the window's interacao() and is recorded in
// m_paineis in creation order.
PainelLista* TfrmEmissao::painel(const QString& nome, cte::ListaCte& lista, const QList<ColunaGrade>& colunas,
                                 QWidget* pai)
{
    auto* p = new PainelLista(nome, lista, colunas, interacao(), pai);
    m_paineis.append(p);
    return p;
}

void TfrmEmissao::criaEdicao()
{
    // Builds the whole edit tree under the maintenance page. m_edicao is appended to m_abas by
    // hand rather than through abas(), so its page changes go to aoMudarAbaEdicao instead of
    // atualizaListas.
    auto* layout = new QVBoxLayout(paginaManutencao());
    m_edicao = new QTabWidget(paginaManutencao());
    m_edicao->setObjectName(QStringLiteral("pgcEdicao"));
    m_abas.append(m_edicao);
    layout->addWidget(m_edicao);

    // The general-data pages sit in a nested tab widget; addTab then moves it into m_edicao's page
    // stack.
    QTabWidget* gerais = abas(QStringLiteral("pgcDadosGerais"), m_edicao);
    gerais->addTab(rolavel(criaDadosCte()), t("Dados CT-e"));
    gerais->addTab(rolavel(criaDadosComplementares()), t("Dados Complementares"));
    // Short pages such as Dados Retirada, and pages that are themselves tab widgets, are added
    // without a scroll area.
    gerais->addTab(criaDadosRetirada(), t("Dados Retirada"));
    m_edicao->addTab(gerais, t("Dados Gerais"));
    m_edicao->addTab(rolavel(criaPartes()), t("Expedidor/Recebedor/Tomador"));
    m_edicao->addTab(criaCteNormal(), t("CT-e Normal"));
    m_edicao->addTab(rolavel(criaServicosImpostos()), t("Serviços e Impostos"));
    m_edicao->addTab(rolavel(criaIbsCbs()), t("Serviços e Impostos CBS/IBS/IS"));
    m_edicao->addTab(criaObs(), t("Obs"));
    // addTab returns the new page's index; the Rodoviário and Aquaviário indices are kept so other
    // code can refer to these two tabs by position.
    m_abaRodoviario = m_edicao->addTab(criaRodoviario(), t("Rodoviário"));
    m_abaAquaviario = m_edicao->addTab(criaAquaviario(), t("Aquaviário"));
    connect(m_edicao, &QTabWidget::currentChanged, this, &TfrmEmissao::aoMudarAbaEdicao);
    // Called once at the end, after both modal tab indices are stored.
    atualizaModal();
}

// Builds one party row: a code edit and a client-name combo, both bound to the party's column,
// plus a button that opens the client consult for alvoConsulta. The code edit is also recorded in
// m_partes and validated each time editing finishes.
QWidget* TfrmEmissao::campoParte(cte::ParteCte parte, const QString& nome, int alvoConsulta, QWidget* pai)
{
    auto* linha = new QWidget(pai);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* codigo = new QLineEdit(linha);
    codigo->setObjectName(QStringLiteral("edtCod") + nome);
    codigo->setMaximumWidth(90);
    auto* nomes = new QComboBox(linha);
    nomes->setObjectName(QStringLiteral("cb") + nome);
    auto* consulta = new QPushButton(QStringLiteral("..."), linha);
    consulta->setObjectName(QStringLiteral("btnCons") + nome);
    // autoDefault only matters inside a QDialog, where Enter would press the button; turning it
    // off keeps Enter in a field from opening the consult.
    consulta->setAutoDefault(false);
    const QString coluna = cte::colunaParte(parte);
    vinculo().liga(codigo, coluna, Formato::Inteiro);
    // The combo shows column 1 of the Clientes view and writes its COD_CLI to the same column as
    // the code edit, so either widget can set the party.
    ligaComboVisao(nomes, *m_views, TFrameViews::Visao::Clientes, 1, QStringLiteral("COD_CLI"), m_cadastro.cte(),
                   coluna, interacao());
    m_partes.append({parte, codigo});
    // Copied into the lambda by value, so the connection keeps its own party and widget pointer.
    const CampoParte campo{parte, codigo};
    connect(codigo, &QLineEdit::editingFinished, this, [this, campo] { validaParte(campo); });
    connect(consulta, &QPushButton::clicked, this, [this, alvoConsulta] { abreConsultaCliente(alvoConsulta); });
    ligaConsultaF2(codigo, consulta);
    ligaConsultaF2(nomes, consulta);
    h->addWidget(codigo);
    h->addWidget(nomes, 1);
    h->addWidget(consulta);
    return linha;
}

QWidget* TfrmEmissao::criaDadosCte()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    // Options combo bound to a column; it captures by reference, so it can be used only while
    // criaDadosCte runs.
    const auto combo = [&](const char* nome, const char* coluna, const Opcoes& opcoes) {
        QComboBox* c = comboOpcoes(QString::fromLatin1(nome), opcoes, pagina);
        vinculo().liga(c, QString::fromLatin1(coluna));
        return c;
    };
    QLineEdit* codigo = caixaCodigo(QStringLiteral("edtCodigo"), pagina);
    vinculo().liga(codigo, QStringLiteral("COD"), Formato::Inteiro);
    form->addRow(t("Código"), codigo);
    form->addRow(t("Forma Pagamento"),
                 combo("cbFormaPag", "FORMA_PAG", {{t("0 - Pago"), 0}, {t("1 - A Pagar"), 1}, {t("2 - Outros"), 2}}));
    auto* cfop = new QComboBox(pagina);
    cfop->setObjectName(QStringLiteral("cbCfop"));
    ligaComboVisao(cfop, *m_views, TFrameViews::Visao::Cfop, 0, QStringLiteral("COD_CFO"), m_cadastro.cte(),
                   QStringLiteral("CFOP"), interacao());
    form->addRow(t("CFOP"), cfop);
    // Series and number differ only in their names, so both are built from one table of object
    // name, column and label.
    for (const auto& [nome, coluna, rotulo] :
         {std::tuple{"edtSerie", "SERIE", "Série"}, std::tuple{"edtNumero", "NUMERO", "Número"}}) {
        QLineEdit* c = caixaCodigo(QString::fromLatin1(nome), pagina);
        vinculo().liga(c, QString::fromLatin1(coluna), Formato::Inteiro);
        form->addRow(t(rotulo), c);
    }
    // The emission date is a text edit with the binding's default format, unlike the reference
    // date below, which uses a date edit.
    QLineEdit* emissao = caixaCodigo(QStringLiteral("edtDataEmissao"), pagina);
    vinculo().liga(emissao, QStringLiteral("DH_EMI"));
    form->addRow(t("Data Emissão"), emissao);
    form->addRow(t("Tipo CT-e"),
                 combo("cbModo", "MODO", {{t("0 - Normal"), 0}, {t("1 - Complemento"), 1}, {t("3 - Substituto"), 3}}));
    form->addRow(t("Tipo Serviço"), combo("cbTipoServico", "TIPO_SERVICO",
                                          {{t("0 - Normal"), 0},
                                           {t("1 - Subcontratação"), 1},
                                           {t("2 - Redespacho"), 2},
                                           {t("3 - Redespacho Intermediário"), 3},
                                           {t("4 - Serviço Vinculado a Multimodal"), 4}}));
    form->addRow(t("Modelo"), combo("cbModelo", "MODELO", {{t("Rodoviário"), 0}, {t("Aquaviário"), 1}}));
    // Both municipality combos read column 0 of the Municipios view and write its CODIGO_MUNICIPIO
    // to INI_IBGE or FIM_IBGE.
    for (const auto& [nome, coluna, rotulo] : {std::tuple{"cbIniIbge", "INI_IBGE", "Local de Início do Transporte"},
                                               std::tuple{"cbFimIbge", "FIM_IBGE", "Local de Término do Transporte"}}) {
        auto* municipio = new QComboBox(pagina);
        municipio->setObjectName(QString::fromLatin1(nome));
        ligaComboVisao(municipio, *m_views, TFrameViews::Visao::Municipios, 0, QStringLiteral("CODIGO_MUNICIPIO"),
                       m_cadastro.cte(), QString::fromLatin1(coluna), interacao());
        form->addRow(t(rotulo), municipio);
    }
    // The reference key allows 100 characters, while the annulment NF-e key below is capped at 44.
    QLineEdit* referenciado = caixa("edtChaveRef", pagina, 100);
    vinculo().liga(referenciado, QStringLiteral("CHAVE_REF"));
    form->addRow(t("CT-e Referênciado"), referenciado);
    QDateEdit* dataRef = caixaData(QStringLiteral("dtChaveRef"), pagina);
    vinculo().liga(dataRef, QStringLiteral("CHAVE_REF_DH"));
    form->addRow(t("Data Emissão CTE Referênciado"), dataRef);
    QLineEdit* anulacao = caixa("edtNfeAnulacao", pagina, 44);
    vinculo().liga(anulacao, QStringLiteral("NFE_ANULACAO"));
    form->addRow(t("Chave da NFe de anulação"), anulacao);
    // REMETENTE stores 0 or 1, while COM_DESTINATARIO below stores the text S or N, so each column
    // keeps its own value type.
    form->addRow(t("Remetente"),
                 combo("cbComRemetente", "REMETENTE",
                       {{t("Com Remetente"), 0}, {t("Sem Remetente ( Redespacho intermediário )"), 1}}));
    form->addRow(QString(), campoParte(cte::ParteCte::Remetente, QStringLiteral("Remetente"),
                                       int(AlvoConsultaCliente::Remetente), pagina));
    form->addRow(t("Destinatário"), combo("cbComDestinatario", "COM_DESTINATARIO",
                                          {{t("Com Destinatário"), t("S")},
                                           {t("Sem Destinatário ( Redespacho intermediário )"), t("N")}}));
    form->addRow(QString(), campoParte(cte::ParteCte::Destinatario, QStringLiteral("Destinatario"),
                                       int(AlvoConsultaCliente::Destinatario), pagina));
    // Starts hidden and is bound to INDALTERATOMA; it is kept in a member so the window can show
    // it later.
    m_alteraTomador = new QCheckBox(t("Alterar o Tomador do CTe Substituição ?"), pagina);
    m_alteraTomador->setObjectName(QStringLiteral("chkAlteraTomador"));
    m_alteraTomador->hide();
    vinculo().liga(m_alteraTomador, QStringLiteral("INDALTERATOMA"));
    form->addRow(QString(), m_alteraTomador);
    return pagina;
}

QWidget* TfrmEmissao::criaDadosComplementares()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    QLineEdit* transporte = caixa("edtInfTransporte", pagina, 15);
    vinculo().liga(transporte, QStringLiteral("INF_TRANSPORTE"));
    form->addRow(t("Característica do Transporte"), transporte);
    QLineEdit* servico = caixa("edtInfServico", pagina, 30);
    vinculo().liga(servico, QStringLiteral("INF_SERVICO"));
    form->addRow(t("Característica do Serviço"), servico);

    auto* fluxo = new QGroupBox(t("Previsão Fluxo de Carga"), pagina);
    auto* linhaRota = new QHBoxLayout(fluxo);
    // The route code is integer-formatted; when editing finishes, the label beside it shows
    // m_cadastro.rotuloRota for the trimmed text.
    QLineEdit* rota = caixa("edtFluxoRota", fluxo);
    vinculo().liga(rota, QStringLiteral("FLUXO_ROTA"), Formato::Inteiro);
    m_rotuloRota = new QLabel(fluxo);
    m_rotuloRota->setObjectName(QStringLiteral("lblRota"));
    connect(rota, &QLineEdit::editingFinished, this, [this, rota] {
        protege([this, rota] { m_rotuloRota->setText(m_cadastro.rotuloRota(rota->text().trimmed())); });
    });
    QPushButton* consultaRota = botaoAcao(QStringLiteral("btnConsultaRota"), t("Consulta Rota"), fluxo);
    // Each click builds a new modal route consult parented to the window; exec blocks until it
    // closes.
    connect(consultaRota, &QPushButton::clicked, this, [this] {
        auto* consulta = new TfrmConsRota(m_dm, this);
        connect(consulta, &TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
            protege([this, &linha] {
                db::DataSet& cte = m_cadastro.cte();
                // A route chosen while the CT-e is not being edited is dropped, so neither
                // FLUXO_ROTA nor the label changes.
                if (!cte.editando())
                    return;
                cte.defineValor(QStringLiteral("FLUXO_ROTA"), linha.value(QStringLiteral("COD")));
                // The label is refreshed from the chosen row's COD, the same value just written to
                // FLUXO_ROTA, so the two stay in step.
                m_rotuloRota->setText(m_cadastro.rotuloRota(linha.value(QStringLiteral("COD"))));
            });
        });
        consulta->exec();
    });
    linhaRota->addWidget(new QLabel(t("Código Rota :"), fluxo));
    linhaRota->addWidget(rota);
    linhaRota->addWidget(consultaRota);
    linhaRota->addWidget(m_rotuloRota, 1);
    form->addRow(fluxo);

    auto* entrega = new QGroupBox(t("Previsão de Entrega"), pagina);
    auto* formEntrega = new QFormLayout(entrega);
    // PREVISAO_ENTREGA stores 0 to 4 in label order; PREV_HORA_ENTREGA below follows the same 0 to
    // 4 scheme for times.
    QComboBox* data = comboOpcoes(QStringLiteral("cbPrevisaoEntrega"),
                                  {{t("Sem data definida"), 0},
                                   {t("Na data"), 1},
                                   {t("Até a data"), 2},
                                   {t("A partir da data"), 3},
                                   {t("No periodo"), 4}},
                                  entrega);
    vinculo().liga(data, QStringLiteral("PREVISAO_ENTREGA"));
    QDateEdit* inicio = caixaData(QStringLiteral("dtPeriodoIni"), entrega);
    vinculo().liga(inicio, QStringLiteral("PERIODO_INI"));
    QDateEdit* fim = caixaData(QStringLiteral("dtPeriodoFim"), entrega);
    vinculo().liga(fim, QStringLiteral("PERIODO_FIM"));
    QComboBox* hora = comboOpcoes(QStringLiteral("cbPrevHoraEntrega"),
                                  {{t("Sem hora definida"), 0},
                                   {t("No horário"), 1},
                                   {t("Até o horário"), 2},
                                   {t("A partir do horário"), 3},
                                   {t("No intervalo de tempo"), 4}},
                                  entrega);
    vinculo().liga(hora, QStringLiteral("PREV_HORA_ENTREGA"));
    // Start and end hours are free text capped at 8 characters, not time edits.
    QLineEdit* horaIni = caixa("edtHoraIni", entrega, 8);
    vinculo().liga(horaIni, QStringLiteral("PERIODO_HORA_INI"));
    QLineEdit* horaFim = caixa("edtHoraFim", entrega, 8);
    vinculo().liga(horaFim, QStringLiteral("PERIODO_HORA_FIM"));
    formEntrega->addRow(t("Data"), data);
    formEntrega->addRow(t("Início"), inicio);
    formEntrega->addRow(t("Fim"), fim);
    formEntrega->addRow(t("Hora"), hora);
    formEntrega->addRow(t("Hora Início"), horaIni);
    formEntrega->addRow(t("Hora Fim"), horaFim);
    form->addRow(entrega);
    return pagina;
}

QWidget* TfrmEmissao::criaDadosRetirada()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    auto* retira = new QCheckBox(t("Receber retirada no Aeroporto, Filial, Porto ou Estação de Destino?"), pagina);
    retira->setObjectName(QStringLiteral("chkRetira"));
    vinculo().liga(retira, QStringLiteral("RETIRA"));
    QLineEdit* detalhe = caixa("edtRetiraDetalhe", pagina, 160);
    vinculo().liga(detalhe, QStringLiteral("RETIRA_DETALHE"));
    form->addRow(retira);
    form->addRow(t("Detalhes"), detalhe);
    return pagina;
}

QWidget* TfrmEmissao::criaPartes()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    // Same combo builder as in criaDadosCte, kept local to this page.
    const auto escolha = [&](const char* nome, const char* coluna, const Opcoes& opcoes) {
        QComboBox* c = comboOpcoes(QString::fromLatin1(nome), opcoes, pagina);
        vinculo().liga(c, QString::fromLatin1(coluna));
        return c;
    };
    // The expedidor, recebedor and delivery-place choices store the text 1 or 0, with the 1 option
    // listed first; the tomador choice stores the integers 0 to 4.
    form->addRow(t("Expedidor"), escolha("cbComExpedidor", "COM_EXPEDIDOR",
                                         {{t("Com Expedidor"), t("1")}, {t("Sem Expedidor"), t("0")}}));
    form->addRow(QString(), campoParte(cte::ParteCte::Expedidor, QStringLiteral("Expedidor"),
                                       int(AlvoConsultaCliente::Expedidor), pagina));
    form->addRow(t("Recebedor"), escolha("cbComRecebedor", "COM_RECEBEDOR",
                                         {{t("Com Recebedor"), t("1")}, {t("Sem Recebedor"), t("0")}}));
    form->addRow(QString(), campoParte(cte::ParteCte::Recebedor, QStringLiteral("Recebedor"),
                                       int(AlvoConsultaCliente::Recebedor), pagina));
    form->addRow(
        t("Tomador"),
        escolha(
            "cbComTomador", "COM_TOMADOR",
            {{t("Remetente"), 0}, {t("Expedidor"), 1}, {t("Recebedor"), 2}, {t("Destinatário"), 3}, {t("Outro"), 4}}));
    form->addRow(QString(), campoParte(cte::ParteCte::Tomador, QStringLiteral("Tomador"),
                                       int(AlvoConsultaCliente::Tomador), pagina));
    form->addRow(t("Local de Entrega"), escolha("cbLocalEntrega", "LOCAL_ENTREGA_DIFERENTE",
                                                {{t("Local de Entrega Diferente do Destinatário"), t("1")},
                                                 {t("Entregar ao Destinatário"), t("0")}}));
    // Each party row passes its own AlvoConsultaCliente value, so each consult button hands a
    // different target to abreConsultaCliente.
    form->addRow(QString(), campoParte(cte::ParteCte::LocalEntrega, QStringLiteral("LocalEntrega"),
                                       int(AlvoConsultaCliente::LocalEntrega), pagina));
    return pagina;
}

QWidget* TfrmEmissao::criaCteNormal()
{
    cte::ListasCte& l = m_cadastro.listas();
    // Built without a parent; the addTab call in criaEdicao takes ownership.
    QTabWidget* normal = abas(QStringLiteral("pgcCteNormal"), nullptr);

    auto* carga = new QWidget;
    auto* formCarga = new QFormLayout(carga);
    QLineEdit* valor = caixa("edtCargaValor", carga);
    vinculo().liga(valor, QStringLiteral("CARGA_VALOR"), Formato::Decimal);
    QLineEdit* produto = caixa("edtProdutoPred", carga, 60);
    vinculo().liga(produto, QStringLiteral("CARGA_PRODUTO_PRED"));
    QLineEdit* outras = caixa("edtOutrasCarac", carga, 30);
    vinculo().liga(outras, QStringLiteral("CARGA_OUTRAS_CARAC"));
    formCarga->addRow(t("Valor da Carga"), valor);
    formCarga->addRow(t("Produto Predominante"), produto);
    formCarga->addRow(t("Outras Características"), outras);
    PainelLista* quantidades = painel(QStringLiteral("Carga"), l.carga,
                                      {{QStringLiteral("UNIDADE"), t(" Unidade ")},
                                       {QStringLiteral("QUANTIDADE"), t(" Quantidade  ")},
                                       {QStringLiteral("DESCRICAO"), t(" Descrição ")}},
                                      carga);
    // The dialog is built anew each time the panel asks for it, over the data set of the carga
    // list.
    quantidades->defineDialogo([this](QWidget* pai) {
        auto* d = new TfrmDialogoLista(dialogos::quantCarga(), m_cadastro.listas().carga.dados(), pai);
        auto* unidade = qobject_cast<QComboBox*>(d->campo(QStringLiteral("UNIDADE")));
        // activated fires only on a user choice, so loading an existing row does not overwrite
        // DESCRICAO; picking a unit such as KG copies that text into DESCRICAO.
        connect(unidade, &QComboBox::activated, d,
                [d, unidade] { d->dados().defineValor(QStringLiteral("DESCRICAO"), unidade->currentText()); });
        return d;
    });
    formCarga->addRow(quantidades);
    auto* adicionar = new QPushButton(t("Adicionar NF-e ( XML )"), carga);
    adicionar->setObjectName(QStringLiteral("btnAdicionarNFe"));
    adicionar->setAutoDefault(false);
    // NF-e XML import runs through m_importacao inside protege.
    connect(adicionar, &QPushButton::clicked, this, [this] { protege([this] { m_importacao.AdicionarNFe(); }); });
    formCarga->addRow(adicionar);
    normal->addTab(carga, t("Inf. Carga"));

    QTabWidget* documentos = abas(QStringLiteral("pgcDocumentos"), normal);
    // Ties a panel to a dialog factory. The list pointer and the function pointer are copied into
    // the lambda, so every opening builds a fresh Definicao over that panel's list. It returns the
    // panel so it can be used inline in addTab.
    const auto comDialogo = [this](PainelLista* p, TfrmDialogoLista::Definicao (*definicao)()) {
        cte::ListaCte* lista = &p->lista();
        p->defineDialogo(
            [lista, definicao](QWidget* pai) { return new TfrmDialogoLista(definicao(), lista->dados(), pai); });
        return p;
    };
    PainelLista* notas = painel(QStringLiteral("NotasFiscais"), l.notasFiscais,
                                {{QStringLiteral("NF_SERIE"), t("Série")},
                                 {QStringLiteral("NF_NUM_DOC"), t("Número")},
                                 {QStringLiteral("NF_DATA_EMISSAO"), t("Emissão")},
                                 {QStringLiteral("NF_VALOR"), t("Valor")}},
                                documentos);
    // The note dialog gets an extra row, after the fields from dialogos::notaFiscal, with the
    // pickup client's name and a consult button.
    notas->defineDialogo([this](QWidget* pai) {
        auto* d = new TfrmDialogoLista(dialogos::notaFiscal(), m_cadastro.listas().notasFiscais.dados(), pai);
        auto* nome = new QLabel(d);
        nome->setObjectName(QStringLiteral("lblClienteRetirada"));
        auto* consulta = new QPushButton(QStringLiteral("..."), d);
        consulta->setObjectName(QStringLiteral("btnConsClienteRetirada"));
        consulta->setAutoDefault(false);
        auto* linha = new QWidget(d);
        auto* h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(nome, 1);
        h->addWidget(consulta);
        d->acrescentaLinha(QString(), linha);
        // Looks up NOME_CLI in CLIENTE for the NF_RETIRA code; a null code shows an empty name
        // without querying.
        const auto mostraNome = [this, d, nome] {
            const QVariant codigo = d->dados().valor(QStringLiteral("NF_RETIRA"));
            nome->setText(codigo.isNull()
                              ? QString()
                              : m_dm.RetornaStringTabela(QStringLiteral("NOME_CLI"), QStringLiteral("CLIENTE"),
                                                         QStringLiteral("COD_CLI"), codigo.toString()));
        };
        // The name is refreshed after the code is typed, after a client is chosen in the consult,
        // and once when the dialog is built, so an existing row opens with its name shown.
        connect(qobject_cast<QLineEdit*>(d->campo(QStringLiteral("NF_RETIRA"))), &QLineEdit::editingFinished, d,
                [this, mostraNome] { protege(mostraNome); });
        ligaConsultaF2(d->campo(QStringLiteral("NF_RETIRA")), consulta);
        // These connections use d as their context object, so they are removed when the dialog is
        // destroyed.
        connect(consulta, &QPushButton::clicked, d, [this, d, mostraNome] {
            auto* clientes = new TFrmConsCli(m_dm, d);
            // Only the second argument, the client code, is used; it is written to NF_RETIRA
            // before the name is looked up.
            connect(clientes, &TFrmConsCli::clienteEscolhido, d,
                    [this, d, mostraNome](int, int codigo, const QString&) {
                        d->dados().defineValor(QStringLiteral("NF_RETIRA"), codigo);
                        protege(mostraNome);
                    });
            clientes->exec();
        });
        protege(mostraNome);
        return d;
    });
    documentos->addTab(notas, t("Notas Fiscais"));
    PainelLista* nfes = painel(QStringLiteral("NFes"), l.nfes,
                               {{QStringLiteral("NFE_CHAVE"), t("Chave")},
                                {QStringLiteral("NF_VALOR"), t("Valor")},
                                {QStringLiteral("NF_PESO"), t("Peso")}},
                               documentos);
    nfes->defineDialogo([this](QWidget* pai) {
        auto* d = new TfrmDialogoLista(dialogos::nfe(), m_cadastro.listas().nfes.dados(), pai);
        auto* chave = qobject_cast<QLineEdit*>(d->campo(QStringLiteral("NFE_CHAVE")));
        // Each time editing the key finishes, the dialog's data set is passed to
        // m_cadastro.derivaDaChave together with true.
        connect(chave, &QLineEdit::editingFinished, d, [this, d] { m_cadastro.derivaDaChave(d->dados(), true); });
        return d;
    });
    documentos->addTab(nfes, t("NF-es"));
    PainelLista* outros = painel(QStringLiteral("OutrosDocumentos"), l.outrosDocumentos,
                                 {{QStringLiteral("OUT_TIPO"), t("Tipo")},
                                  {QStringLiteral("OUT_DESCRICAO"), t("Descrição")},
                                  {QStringLiteral("OUT_NUM_DOC"), t("Número")},
                                  {QStringLiteral("OUT_VALOR"), t("Valor")}},
                                 documentos);
    outros->defineDialogo([this](QWidget* pai) {
        auto* d = new TfrmDialogoLista(dialogos::outrosDocumentos(), m_cadastro.listas().outrosDocumentos.dados(), pai);
        QWidget* descricao = d->campo(QStringLiteral("OUT_DESCRICAO"));
        const auto habilita = [d, descricao] {
            // The description is enabled only for type 99; any other type, such as 10, or a null
            // value, which converts to 0, disables it.
            descricao->setEnabled(d->dados().valor(QStringLiteral("OUT_TIPO")).toInt() == 99);
        };
        // Rechecked on every value change of the dialog's data set and once now, so the initial
        // state matches the row being shown.
        connect(&d->dados(), &db::DataSet::valorMudou, d, habilita);
        habilita();
        return d;
    });
    documentos->addTab(outros, t("Outros Documentos"));
    normal->addTab(documentos, t("Inf. Documentos"));

    // The grid shows RESPONSAVEL_TEXTO, which the dialog does not edit; the dialog writes the
    // numeric RESPONSAVEL.
    normal->addTab(comDialogo(painel(QStringLiteral("Seguro"), l.seguro,
                                     {{QStringLiteral("RESPONSAVEL_TEXTO"), t("Responsável")},
                                      {QStringLiteral("NOME_SEGURADORA"), t("Seguradora")},
                                      {QStringLiteral("NUMERO_APOLICE"), t("Apólice")},
                                      {QStringLiteral("VALOR_CARGA"), t("Valor")}},
                                     normal),
                              dialogos::seguro),
                   t("Inf. Seguro"));
    normal->addTab(comDialogo(painel(QStringLiteral("Perigosos"), l.perigosos,
                                     {{QStringLiteral("NUMERO_ONU"), t("ONU")},
                                      {QStringLiteral("NOME_APROPRIADO"), t("Nome")},
                                      {QStringLiteral("CLASSE"), t("Classe")}},
                                     normal),
                              dialogos::produtoPerigoso),
                   t("Produtos Perigosos"));
    normal->addTab(comDialogo(painel(QStringLiteral("VeiculosNovos"), l.veiculosNovos,
                                     {{QStringLiteral("CHASSI"), t("Chassi")},
                                      {QStringLiteral("COR"), t("Cor")},
                                      {QStringLiteral("VALOR_UNITARIO"), t("Valor")}},
                                     normal),
                              dialogos::veiculosNovos),
                   t("Veiculos Novos"));

    // Both previous-document panels share one six-column grid, although each dialog edits only
    // some of those columns.
    QTabWidget* anteriores = abas(QStringLiteral("pgcDocAnteriores"), normal);
    for (auto [nome, lista, definicao, rotulo] :
         {std::tuple{"DocAntEletronicos", &l.docAnterioresEletronicos, &dialogos::docAnteriorEletronico, "Eletrônicos"},
          std::tuple{"DocAntPapel", &l.docAnterioresPapel, &dialogos::docAnteriorPapel, "Papel"}}) {
        PainelLista* p = comDialogo(painel(QString::fromLatin1(nome), *lista,
                                           {{QStringLiteral("COD_CLI"), t("Emitente")},
                                            {QStringLiteral("CHAVE"), t("Chave")},
                                            {QStringLiteral("TP_DOC"), t("Tipo")},
                                            {QStringLiteral("SERIE"), t("Série")},
                                            {QStringLiteral("NUMERO"), t("Número")},
                                            {QStringLiteral("DH_EMI"), t("Data")}},
                                           anteriores),
                                    definicao);
        // Changes in these panels are allowed only while transmitidoComChave() returns false.
        p->permiteMudanca = [this] { return !transmitidoComChave(); };
        anteriores->addTab(p, t(rotulo));
    }
    normal->addTab(anteriores, t("Doc. Anteriores"));
    // tabBarClicked fires even for the tab already shown, so clicking a page that is itself a tab
    // widget always resets it to its first page; in normal, clicking Doc. Anteriores returns to
    // Eletrônicos.
    for (QTabWidget* primeiraSub : {normal, documentos})
        connect(primeiraSub, &QTabWidget::tabBarClicked, primeiraSub, [primeiraSub](int indice) {
            if (auto* filha = qobject_cast<QTabWidget*>(primeiraSub->widget(indice)))
                filha->setCurrentIndex(0);
        });
    // Clicking the CT-e Normal tab of m_edicao returns normal to Inf. Carga; normal is the context
    // object, so the connection ends with it.
    connect(m_edicao, &QTabWidget::tabBarClicked, normal, [this, normal](int indice) {
        if (m_edicao->widget(indice) == normal)
            normal->setCurrentIndex(0);
    });
    return normal;
}

QWidget* TfrmEmissao::criaServicosImpostos()
{
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    PainelLista* servicos =
        painel(QStringLiteral("Servicos"), m_cadastro.listas().servicos,
               {{QStringLiteral("DESCRICAO"), t("Descrição")}, {QStringLiteral("VALOR"), t("Valor")}}, pagina);
    // Deleting a service row skips the confirmation question.
    servicos->perguntaAoExcluir = false;
    servicos->defineDialogo([this](QWidget* pai) {
        auto* d = new TfrmDialogoLista(dialogos::servicos(), m_cadastro.listas().servicos.dados(), pai);
        // Every dialog built here starts with DESCRICAO set to TRANSPORTE before the user sees it.
        d->dados().defineValor(QStringLiteral("DESCRICAO"), QStringLiteral("TRANSPORTE"));
        return d;
    });
    layout->addWidget(servicos);
    auto* form = new QFormLayout;
    // CST values are stored as two-digit text, such as 20 for the reduced base, not as integers.
    QComboBox* cst = comboOpcoes(QStringLiteral("cbCst"),
                                 {{t("00 - Tributação Normal do ICMS"), t("00")},
                                  {t("20 - Tributação com Redução de BC ICMS"), t("20")},
                                  {t("40 - Isento"), t("40")},
                                  {t("41 - não Tributado"), t("41")},
                                  {t("51 - Diferido"), t("51")},
                                  {t("60 - Cobrado anteriormente por ST"), t("60")},
                                  {t("90 - Outros"), t("90")},
                                  {t("99 - SIMPLES NACIONAL"), t("99")}},
                                 pagina);
    vinculo().liga(cst, QStringLiteral("CST"));
    form->addRow(t("CST"), cst);
    // Each ICMS value edit is recorded in m_camposIcms under its column, so atualizaCamposIcms can
    // enable it by CST.
    for (const auto& [nome, coluna, rotulo] :
         {std::tuple{"edtPcRedBc", "PC_RED_BC", "% Redução BC"}, std::tuple{"edtBc", "BC", "Base de Cálculo"},
          std::tuple{"edtPIcms", "P_ICMS", "% ICMS"}, std::tuple{"edtVIcms", "V_ICMS", "Valor ICMS"},
          std::tuple{"edtVCred", "V_CRED", "Valor Crédito"},
          std::tuple{"edtValorPrestacao", "VALOR_PRESTACAO", "Valor Prestação"},
          std::tuple{"edtValorReceber", "VALOR_RECEBER", "Valor a Receber"}}) {
        QLineEdit* c = caixa(nome, pagina);
        vinculo().liga(c, QString::fromLatin1(coluna), Formato::Decimal);
        form->addRow(t(rotulo), c);
        m_camposIcms[QString::fromLatin1(coluna)] = c;
    }
    QLineEdit* seguro = caixa("edtValorSeguro", pagina);
    vinculo().liga(seguro, QStringLiteral("VALOR_SEGURO"), Formato::Decimal);
    form->addRow(t("Valor Seguro:"), seguro);
    m_valorSeguro = seguro;
    // usa stays false unless the call inside protege sets it, so the insurance field shows only
    // when utilizaSeguro returns true; this is decided once, when the page is built.
    bool usa = false;
    protege([&] { usa = m_cadastro.utilizaSeguro(); });
    seguro->setVisible(usa);
    // labelForField returns the row's label, which has to be hidden separately from the field.
    form->labelForField(seguro)->setVisible(usa);
    auto* informacoes = new QPlainTextEdit(pagina);
    informacoes->setObjectName(QStringLiteral("memInfAdIcms"));
    vinculo().liga(informacoes, QStringLiteral("INF_AD_ICMS"));
    form->addRow(t("Informações Adicionais"), informacoes);
    auto* calcula = new QPushButton(t("Calcula ICMS"), pagina);
    calcula->setObjectName(QStringLiteral("btnCalculaIcms"));
    calcula->setAutoDefault(false);
    connect(calcula, &QPushButton::clicked, this, [this] { protege([this] { m_cadastro.CalculaIcms(); }); });
    form->addRow(calcula);
    layout->addLayout(form);
    return pagina;
}

void TfrmEmissao::atualizaCamposIcms()
{
    // Returns at once when criaServicosImpostos has not run yet, since the map would then lack the
    // fields indexed below.
    if (m_camposIcms.empty())
        return;
    // With the CT-e closed, the CST is taken as empty, and cte::camposIcms decides the enabled
    // fields from that.
    const QString cst =
        m_cadastro.cte().aberto() ? m_cadastro.cte().valor(QStringLiteral("CST")).toString().trimmed() : QString();
    const cte::CamposIcms c = cte::camposIcms(cst);
    // Of the seven recorded edits only these five follow the CST; the prestação and a-receber
    // values are left as they are.
    m_camposIcms[QStringLiteral("PC_RED_BC")]->setEnabled(c.reducao);
    m_camposIcms[QStringLiteral("BC")]->setEnabled(c.base);
    m_camposIcms[QStringLiteral("P_ICMS")]->setEnabled(c.aliquota);
    m_camposIcms[QStringLiteral("V_ICMS")]->setEnabled(c.valor);
    m_camposIcms[QStringLiteral("V_CRED")]->setEnabled(c.credito);
}

QWidget* TfrmEmissao::criaIbsCbs()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    Opcoes csts;
    // Each option stores the first three characters of its label, so 200 - Alíquota reduzida
    // stores 200.
    for (const char* c : {"000 - Tributação integral", "010 - Tributação com alíquotas uniformes",
                          "011 - Tributação com alíquotas uniformes reduzidas", "200 - Alíquota reduzida",
                          "210 - Redução de alíquota com redutor de base de cálculo", "220 - Alíquota fixa",
                          "221 - Alíquota fixa rateada", "222 - Redução de Base de Cálculo", "400 - Isenção",
                          "410 - Imunidade e não incidência", "510 - Diferimento", "550 - Suspensão",
                          "620 - Tributação Monofásica", "800 - Transferência de crédito", "810 - Ajustes",
                          "820 - Tributação em declaração de regime específico", "830 - Exclusão da Base de Cálculo"})
        csts.append({t(c), t(c).left(3)});
    QComboBox* cstrf = comboOpcoes(QStringLiteral("cbCstrf"), csts, pagina);
    vinculo().liga(cstrf, QStringLiteral("CSTRF"));
    form->addRow(t("CST"), cstrf);
    QLineEdit* classTrib = caixa("edtClassTrib", pagina, 8);
    vinculo().liga(classTrib, QStringLiteral("CLASSTRIB"));
    form->addRow(t("Classificação Tributária"), classTrib);
    const auto valor = [&](const char* coluna) {
        // The object name is edt followed by the column, and the value is bound as a decimal.
        QLineEdit* c = caixa(QByteArray("edt").append(coluna).constData(), pagina);
        vinculo().liga(c, QString::fromLatin1(coluna), Formato::Decimal);
        return c;
    };
    for (const auto& [coluna, rotulo] :
         {std::pair{"VBASECBSIBS", "Base de Cálculo IBS"}, std::pair{"VBASECBSCBS", "Base de Cálculo CBS"},
          std::pair{"IBSVLRTOTAL", "Valor Total IBS"}})
        form->addRow(t(rotulo), valor(coluna));
    // Rates and values by kind (rows) and tax (columns).
    auto* tabela = new QGridLayout;
    // Row 0 carries the six headings in columns 1 to 6; column 0 carries each row's kind.
    const char* const titulos[] = {"Alíquota CBS %", "Valor CBS",           "Alíquota IBS UF %",
                                   "Valor IBS UF",   "Alíquota IBS Mun. %", "Valor IBS Mun."};
    // The bounds 6 and 4 match the heading, suffix and column arrays, so changing an array means
    // changing its bound.
    for (int c = 0; c < 6; ++c)
        tabela->addWidget(new QLabel(t(titulos[c]), pagina), 0, c + 1);
    const std::pair<const char*, const char*> tipos[] = {
        {"", "Normal"}, {"DIF", "Diferimento"}, {"INT", "Integral"}, {"RED", "Redução"}};
    // Column names are a base name plus the row's suffix: the Diferimento row under Valor IBS UF
    // binds IBSVALOREST plus DIF, that is IBSVALORESTDIF, in an edit named edtIBSVALORESTDIF; the
    // Normal row uses the base names alone.
    for (int l = 0; l < 4; ++l) {
        const QByteArray sufixo(tipos[l].first);
        tabela->addWidget(new QLabel(t(tipos[l].second), pagina), l + 1, 0);
        const QByteArray colunas[] = {"CBSALIQUOTA", "CBSVALOR",       "IBSALIQUOTAEST",
                                      "IBSVALOREST", "IBSALIQUOTAMUN", "IBSVALORMUN"};
        for (int c = 0; c < 6; ++c)
            tabela->addWidget(valor(QByteArray(colunas[c]).append(sufixo).constData()), l + 1, c + 1);
    }
    form->addRow(tabela);
    auto* calcula = new QPushButton(t("Calcular IBS/CBS"), pagina);
    calcula->setObjectName(QStringLiteral("btnCalcularIbsCbs"));
    calcula->setAutoDefault(false);
    connect(calcula, &QPushButton::clicked, this, [this] { protege([this] { m_cadastro.CalcularIbsCbs(); }); });
    form->addRow(calcula);
    return pagina;
}

QWidget* TfrmEmissao::criaObs()
{
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    auto* obs = new QPlainTextEdit(pagina);
    obs->setObjectName(QStringLiteral("memObs"));
    vinculo().liga(obs, QStringLiteral("OBS"));
    layout->addWidget(new QLabel(t("Observações Gerais"), pagina));
    layout->addWidget(obs);
    cte::ListasCte& l = m_cadastro.listas();
    // The two observation panels differ in their identification column, COMPOS for the fisco and
    // CAMPOS for the contributor, matching the columns their dialogs edit.
    for (auto [nome, lista, coluna, definicao, rotulo] :
         {std::tuple{"ObsFisco", &l.obsFisco, "COMPOS", &dialogos::obsFisco, "Observações de Interesse do Fisco"},
          std::tuple{"ObsContribuinte", &l.obsContribuinte, "CAMPOS", &dialogos::obsContribuinte,
                     "Observaçoes de Interesse do Contribuinte"}}) {
        layout->addWidget(new QLabel(t(rotulo), pagina));
        PainelLista* p =
            painel(QString::fromLatin1(nome), *lista,
                   {{QString::fromLatin1(coluna), t("Identificação")}, {QStringLiteral("TEXTO"), t("Texto")}}, pagina);
        p->defineDialogo(
            [lista, definicao](QWidget* pai) { return new TfrmDialogoLista(definicao(), lista->dados(), pai); });
        layout->addWidget(p);
    }
    return pagina;
}

QWidget* TfrmEmissao::criaRodoviario()
{
    cte::ListasCte& l = m_cadastro.listas();
    QTabWidget* rodoviario = abas(QStringLiteral("pgcRodoviario"), nullptr);
    auto* gerais = new QWidget;
    auto* form = new QFormLayout(gerais);
    // RNTRC is an integer capped at 8 characters, and CIOT below is capped at 12.
    QLineEdit* rntrc = caixa("edtRntrc", gerais, 8);
    vinculo().liga(rntrc, QStringLiteral("RNTRC"), Formato::Inteiro);
    QDateEdit* previsao = caixaData(QStringLiteral("dtPrevistaEntrega"), gerais);
    vinculo().liga(previsao, QStringLiteral("DATA_PREVISTA_ENTREGA"));
    QComboBox* lotacao = comboOpcoes(QStringLiteral("cbLotacao"), {{t("Não"), 0}, {t("Sim"), 1}}, gerais);
    vinculo().liga(lotacao, QStringLiteral("LOTACAO"));
    QLineEdit* ciot = caixa("edtCiot", gerais, 12);
    vinculo().liga(ciot, QStringLiteral("CIOT"), Formato::Inteiro);
    form->addRow(t("RNTRC"), rntrc);
    form->addRow(t("Data Prevista de Entrega"), previsao);
    form->addRow(t("Indicador de Lotação :"), lotacao);
    form->addRow(t("CIOT"), ciot);
    rodoviario->addTab(gerais, t("Gerais"));

    PainelLista* veiculos = painel(QStringLiteral("Veiculos"), l.veiculos,
                                   {{QStringLiteral("COD_VEICULO"), t(" Cód Veiculo ")},
                                    {QStringLiteral("RENAVAM"), t(" Renavam ")},
                                    {QStringLiteral("PLACA"), t(" Placa do Veiculo ")}},
                                   rodoviario);
    // Vehicles have no edit dialog: adding one opens the vehicle consult and passes the chosen
    // row's COD to InsereVeiculo.
    veiculos->aoNovo = [this] {
        auto* consulta = new TfrmConsNovos(m_dm.Conec(), interacao(), consultas::veiculos(), this);
        connect(consulta, &TfrmConsNovos::escolhido, this,
                [this](const QVariantMap& linha) { InsereVeiculo(linha.value(QStringLiteral("COD")).toInt()); });
        consulta->exec();
    };
    rodoviario->addTab(veiculos, t("Veículos"));
    PainelLista* motoristas = painel(QStringLiteral("Motoristas"), l.motoristas,
                                     {{QStringLiteral("COD_FUNCIONARIO"), t(" Cód Funcionário ")},
                                      {QStringLiteral("NOME_FUN"), t(" Nome do Funcionário ")},
                                      {QStringLiteral("CPF_FUN"), t(" CPF do Funcionário ")}},
                                     rodoviario);
    motoristas->aoNovo = [this] {
        auto* consulta = new TfrmConsNovos(m_dm.Conec(), interacao(), consultas::funcionarios(), this);
        // The funcionarios consult returns the code under COD_FUN, not COD as the vehicle consult
        // does.
        connect(consulta, &TfrmConsNovos::escolhido, this,
                [this](const QVariantMap& linha) { InsereMotorista(linha.value(QStringLiteral("COD_FUN")).toInt()); });
        consulta->exec();
    };
    rodoviario->addTab(motoristas, t("Motoristas"));
    PainelLista* pedagio = painel(QStringLiteral("ValePedagio"), l.valePedagio,
                                  {{QStringLiteral("CNPJ_FORN"), t("Fornecedor")},
                                   {QStringLiteral("NUMERO_COMPROVANTE"), t("Comprovante")},
                                   {QStringLiteral("VALOR"), t("Valor")}},
                                  rodoviario);
    pedagio->defineDialogo([this](QWidget* pai) {
        return new TfrmDialogoLista(dialogos::valePedagio(), m_cadastro.listas().valePedagio.dados(), pai);
    });
    rodoviario->addTab(pedagio, t("Vale Pedágio"));
    return rodoviario;
}

QWidget* TfrmEmissao::criaAquaviario()
{
    auto* pagina = new QWidget;
    auto* form = new QFormLayout(pagina);
    // A size of 0 marks a decimal field with no length cap, and any other size a text field capped
    // at that length; so AQUA_VPREST is a decimal, while AQUA_NAVIO accepts 60 characters of text.
    for (const auto& [nome, coluna, rotulo, tamanho] :
         {std::tuple{"edtAquaVPrest", "AQUA_VPREST", "Valor da Prestação", 0},
          std::tuple{"edtAquaVAfrmm", "AQUA_VAFRMM", "AFRMM", 0},
          std::tuple{"edtAquaBooking", "AQUA_NUM_BOOKING", "Número do Booking", 10},
          std::tuple{"edtAquaControle", "AQUA_CONTROLE", "Número de Controle", 10},
          std::tuple{"edtAquaNavio", "AQUA_NAVIO", "Navio", 60},
          std::tuple{"edtAquaViagem", "AQUA_NUM_VIAGEM", "Número da Viagem", 10},
          std::tuple{"edtAquaEmbarque", "AQUA_PORTO_EMBARQUE", "Porto de Embarque", 60},
          std::tuple{"edtAquaTransbordo", "AQUA_PROTO_TRANSBORDO", "Porto de Transbordo", 60},
          std::tuple{"edtAquaDestino", "AQUA_PORTO_DESTINO", "Porto de Destino", 60},
          std::tuple{"edtAquaIrin", "AQUA_IRIN", "IRIN", 10}}) {
        QLineEdit* c = caixa(nome, pagina, tamanho);
        vinculo().liga(c, QString::fromLatin1(coluna), tamanho == 0 ? Formato::Decimal : Formato::Texto);
        form->addRow(t(rotulo), c);
    }
    // Direction stores a one-letter code, N, L, S or O, while the navigation type below stores 0
    // or 1.
    QComboBox* direcao =
        comboOpcoes(QStringLiteral("cbAquaDirecao"),
                    {{t("Norte"), t("N")}, {t("Leste"), t("L")}, {t("Sul"), t("S")}, {t("Oeste"), t("O")}}, pagina);
    vinculo().liga(direcao, QStringLiteral("AQUA_DIRECAO"));
    form->addRow(t("Direção"), direcao);
    QComboBox* navegacao =
        comboOpcoes(QStringLiteral("cbAquaTipoNav"), {{t("0 - Interior"), 0}, {t("1 - Cabotagem"), 1}}, pagina);
    vinculo().liga(navegacao, QStringLiteral("AQUA_TIPO_NAV"));
    form->addRow(t("Tipo de Navegação"), navegacao);
    // Balsas is the only list on this page; its dialog edits the single BALSA column.
    PainelLista* balsas =
        painel(QStringLiteral("Balsas"), m_cadastro.listas().balsas, {{QStringLiteral("BALSA"), t("Balsa")}}, pagina);
    balsas->defineDialogo([this](QWidget* pai) {
        return new TfrmDialogoLista(dialogos::balsas(), m_cadastro.listas().balsas.dados(), pai);
    });
    form->addRow(balsas);
    return pagina;
}

}  // namespace tarvo::ui
