/*
 * A trip register window: the TfrmCadNovo base lists trips, and its maintenance page edits the
 * trip held in CadastroViagens::viagens(), with a panel for the trip's expense entries below. The
 * trip fields are partly bound through vinculo(). The driver and vehicle boxes are filled from the
 * DataSet by mostraViagem and written back by confereMotorista, confereVeiculo and the Insere*
 * methods. An entry is edited only in memory, in the optional m_lancamento, and reaches the
 * database when salvaLancamento succeeds. m_viagemMostrada remembers whose entries are shown, so
 * that moving to another trip discards an entry still being typed. The DataSet's record and state
 * signals, and its after-post hook, drive the refresh.
 */
#include "viagens/ui/TfrmCadViagem.h"

#include "registers/CentroCusto.h"
#include "registers/ui/CamposCadastro.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/FonteVisoesCadastros.h"
#include "registers/ui/TfrmConsSimples.h"
#include "registers/ui/VinculoVisao.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TFrameViews.h"
#include "shell/ui/TfrmConsNovos.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

QLineEdit* caixaDigitos(const char* nome, QWidget* pai)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    // Accepts up to nine digits and dots, empty included; it is used for codes, the account and
    // kilometres.
    caixa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d.]{0,9}")), caixa));
    return caixa;
}

// A code box with its "Consultar" button (F2 in the box presses it) and the name shown beside it.
QHBoxLayout* linhaCodigo(QLineEdit* caixa, QPushButton* consulta, QLabel* nome)
{
    ligaConsultaF2(caixa, consulta);
    auto* linha = new QHBoxLayout;
    linha->addWidget(caixa);
    linha->addWidget(consulta);
    linha->addWidget(nome, 1);
    return linha;
}

}  // namespace

// The view frame stays hidden and is opened on municipalities only to feed the origin and
// destination combos. Each column gives a field, its caption and an SQL expression over the
// aliases of selectViagens (V, VE, MO, MD).
TfrmCadViagem::TfrmCadViagem(TDM& dm, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent),
      m_dm(dm),
      m_cadastro(dm),
      m_views(new TFrameViews(dm.Conec(), fonteVisoesCadastros(), this))
{
    setObjectName(QStringLiteral("frmCadViagem"));
    setWindowTitle(QStringLiteral("Cadastro de Viagem"));
    m_views->hide();
    m_views->abre(TFrameViews::Visao::Municipios);
    db::DataSet& viagens = m_cadastro.viagens();
    defineDSPadrao(viagens);
    defineColunas(
        {{QStringLiteral("COD_VIAGEM"), QStringLiteral("Código"), QStringLiteral("CAST(V.COD_VIAGEM AS VARCHAR(11))")},
         {QStringLiteral("DATA_ABERTURA"), QStringLiteral("Emissão"),
          QStringLiteral("CAST(V.DATA_ABERTURA AS VARCHAR(24))")},
         {QStringLiteral("DATA_SAIDA"), QStringLiteral("Data Saída"),
          QStringLiteral("CAST(V.DATA_SAIDA AS VARCHAR(24))")},
         {QStringLiteral("DATA_RETORNO"), QStringLiteral("Data Retorno"),
          QStringLiteral("CAST(V.DATA_RETORNO AS VARCHAR(24))")},
         {QStringLiteral("PLACA"), QStringLiteral("Veículo"), QStringLiteral("VE.PLACA")},
         {QStringLiteral("MUN_ORIGEM"), QStringLiteral("Origem"), QStringLiteral("UPPER(MO.DESCRICAO)")},
         {QStringLiteral("MUN_DESTINO"), QStringLiteral("Destino"), QStringLiteral("UPPER(MD.DESCRICAO)")}});
    defineConsulta({viagens::CadastroViagens::selectViagens(), viagens::CadastroViagens::condicaoEmpresa(),
                    QStringLiteral("V.COD_VIAGEM")});

    auto* layout = new QVBoxLayout(paginaManutencao());
    layout->addWidget(criaDadosViagem());
    layout->addWidget(criaLancamentos(), 1);

    // After a post, the saved trip becomes the one shown before a fresh entry is started. A later
    // mostraViagem then sees no change of trip and keeps that entry instead of discarding it.
    viagens.aposGravar = [this](db::DataSet&) {
        m_viagemMostrada = codViagem();
        m_painelLancamento->setEnabled(true);
        novoLancamento();
    };
    connect(&viagens, &db::DataSet::registroMudou, this, [this] { mostraViagem(); });
    connect(&viagens, &db::DataSet::estadoMudou, this, [this] { mostraViagem(); });
    // The first reading of the list goes through protege, like every other action of the window.
    protege([this] { Filtrar(); });
}

TfrmCadViagem::~TfrmCadViagem()
{
    // Closes the trips DataSet when the window goes away.
    m_cadastro.viagens().fecha();
}

QGroupBox* TfrmCadViagem::criaDadosViagem()
{
    auto* grupo = new QGroupBox(QStringLiteral("Dados da Viagem"), paginaManutencao());
    auto* form = new QFormLayout(grupo);
    db::DataSet& viagens = m_cadastro.viagens();
    for (const auto& [nome, coluna, rotulo] : {std::tuple{"cbOrigem", "ORIGEM", "Local de Início da Viagem"},
                                               std::tuple{"cbDestino", "DESTINO", "Local de Término da Viagem"}}) {
        auto* municipio = new QComboBox(grupo);
        municipio->setObjectName(QString::fromLatin1(nome));
        // Each combo writes the chosen municipality's CODIGO_MUNICIPIO into ORIGEM or DESTINO of
        // the edited trip.
        ligaComboVisao(municipio, *m_views, TFrameViews::Visao::Municipios, 0, QStringLiteral("CODIGO_MUNICIPIO"),
                       viagens, QString::fromLatin1(coluna), interacao());
        form->addRow(QString::fromUtf8(rotulo), municipio);
    }
    QLineEdit* obs = caixaMaiuscula(QStringLiteral("edtObs"), 200, grupo);
    vinculo().liga(obs, QStringLiteral("OBS"));
    form->addRow(QStringLiteral("Observação"), obs);
    for (const auto& [nome, coluna, rotulo] :
         {std::tuple{"edtKmInicial", "KM_INICIAL", "KM Inicial"}, std::tuple{"edtKmFinal", "KM_FINAL", "KM Final"}}) {
        QLineEdit* km = caixaDigitos(nome, grupo);
        // Kilometres are bound as integers, the form in which defineVeiculo writes KM_INICIAL.
        vinculo().liga(km, QString::fromLatin1(coluna), VinculoCampos::Formato::Inteiro);
        form->addRow(QString::fromLatin1(rotulo), km);
    }

    // This box is not bound through vinculo(): mostraViagem fills it from COD_FUN, and
    // confereMotorista writes it back.
    m_motorista = caixaDigitos("edtMotorista", grupo);
    m_nomeMotorista = new QLabel(grupo);
    QPushButton* consultaMotorista =
        botaoAcao(QStringLiteral("btnConsultaMotorista"), QStringLiteral("Consultar"), grupo);
    form->addRow(QStringLiteral("Motorista"), linhaCodigo(m_motorista, consultaMotorista, m_nomeMotorista));
    connect(m_motorista, &QLineEdit::editingFinished, this, [this] { protege([this] { confereMotorista(); }); });
    connect(consultaMotorista, &QPushButton::clicked, this, [this] {
        // The look-up opens only while the trip is being edited, because the choice writes into
        // the DataSet.
        if (!m_cadastro.viagens().editando())
            return;
        auto* consulta = new TfrmConsNovos(m_dm.Conec(), interacao(), consultas::funcionarios(), this);
        connect(consulta, &TfrmConsNovos::escolhido, this,
                [this](const QVariantMap& linha) { InsereMotorista(linha.value(QStringLiteral("COD_FUN")).toInt()); });
        consulta->exec();
    });

    for (const auto& [nome, coluna, rotulo] : {std::tuple{"dtSaida", "DATA_SAIDA", "Data de Saída"},
                                               std::tuple{"dtRetorno", "DATA_RETORNO", "Data de Retorno"}}) {
        QDateEdit* data = caixaData(QString::fromLatin1(nome), grupo);
        vinculo().liga(data, QString::fromLatin1(coluna));
        form->addRow(QString::fromUtf8(rotulo), data);
    }

    // Like the driver, the vehicle box is not bound; KM_INICIAL follows from it through
    // defineVeiculo.
    m_veiculo = caixaDigitos("edtVeiculo", grupo);
    m_placa = new QLabel(grupo);
    m_placa->setObjectName(QStringLiteral("lblPlaca"));
    QPushButton* consultaVeiculo = botaoAcao(QStringLiteral("btnConsultaVeiculo"), QStringLiteral("Consultar"), grupo);
    form->addRow(QStringLiteral("Veículo"), linhaCodigo(m_veiculo, consultaVeiculo, m_placa));
    connect(m_veiculo, &QLineEdit::editingFinished, this, [this] { protege([this] { confereVeiculo(); }); });
    connect(consultaVeiculo, &QPushButton::clicked, this, [this] {
        if (!m_cadastro.viagens().editando())
            return;
        auto* consulta = new TfrmConsNovos(m_dm.Conec(), interacao(), consultas::veiculos(), this);
        connect(consulta, &TfrmConsNovos::escolhido, this,
                [this](const QVariantMap& linha) { InsereVeiculo(linha.value(QStringLiteral("COD")).toInt()); });
        consulta->exec();
    });
    return grupo;
}

QGroupBox* TfrmCadViagem::criaLancamentos()
{
    m_painelLancamento = new QGroupBox(QStringLiteral("Lançamento de Despesa"), paginaManutencao());
    m_painelLancamento->setObjectName(QStringLiteral("pnlLancamento"));
    // Disabled until a saved trip is shown; mostraViagem and the after-post hook turn it on.
    m_painelLancamento->setEnabled(false);
    auto* layout = new QVBoxLayout(m_painelLancamento);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_conta = caixaDigitos("edtCentroCusto", m_painelLancamento);
    m_descricaoConta = new QLabel(m_painelLancamento);
    QPushButton* consultaConta =
        botaoAcao(QStringLiteral("btnConsultaCentroCusto"), QStringLiteral("Consultar"), m_painelLancamento);
    form->addRow(QStringLiteral("Centro de Custo"), linhaCodigo(m_conta, consultaConta, m_descricaoConta));
    connect(m_conta, &QLineEdit::editingFinished, this, [this] {
        protege([this] {
            // Nothing happens without an open entry, or when the text matches the account already
            // stored. A refused account clears the entry's account, and focus returns to the box
            // only if something was typed.
            if (!m_lancamento || m_conta->text().trimmed() == m_lancamento->conta)
                return;
            const auto conta = m_cadastro.confereConta(m_conta->text());
            m_lancamento->conta = conta.value_or(QString());
            mostraLancamento();
            if (!conta && !m_conta->text().isEmpty())
                m_conta->setFocus();
        });
    });
    connect(consultaConta, &QPushButton::clicked, this, [this] {
        if (!m_lancamento)
            return;
        auto* consulta = new TfrmConsSimples(m_dm, consultas::centrosCusto(), this);
        consulta->Tag = 1;
        connect(consulta, &TfrmConsSimples::escolhido, this, [this](int, const QVariantMap& linha) {
            InsereCentroCusto(linha.value(QStringLiteral("CONTA")).toString());
        });
        consulta->exec();
    });

    m_produto = caixaDigitos("edtProduto", m_painelLancamento);
    m_nomeProduto = new QLabel(m_painelLancamento);
    QPushButton* consultaProduto =
        botaoAcao(QStringLiteral("btnConsultaProduto"), QStringLiteral("Consultar"), m_painelLancamento);
    form->addRow(QStringLiteral("Produto"), linhaCodigo(m_produto, consultaProduto, m_nomeProduto));
    connect(m_produto, &QLineEdit::editingFinished, this, [this] {
        protege([this] {
            if (!m_lancamento)
                return;
            const auto produto = m_cadastro.confereProduto(m_produto->text());
            // A refused or empty product stores 0, which salvaLancamento writes as null.
            m_lancamento->codPro = produto.value_or(0);
            mostraLancamento();
        });
    });
    connect(consultaProduto, &QPushButton::clicked, this, [this] {
        if (!m_lancamento)
            return;
        auto* consulta = new TfrmConsSimples(m_dm, consultas::produtosViagem(), this);
        consulta->Tag = 1;
        connect(consulta, &TfrmConsSimples::escolhido, this, [this](int, const QVariantMap& linha) {
            InsereProduto(linha.value(QStringLiteral("COD_PRO")).toInt());
        });
        consulta->exec();
    });

    m_valor = new QLineEdit(m_painelLancamento);
    m_valor->setObjectName(QStringLiteral("edtValor"));
    m_quantidade = new QLineEdit(m_painelLancamento);
    m_quantidade->setObjectName(QStringLiteral("edtQuantidade"));
    form->addRow(QStringLiteral("Valor Total R$"), m_valor);
    form->addRow(QStringLiteral("Quantidade"), m_quantidade);
    m_dc =
        comboOpcoes(QStringLiteral("cbTipoMovimento"),
                    {{QStringLiteral("Débito"), QStringLiteral("D")}, {QStringLiteral("Crédito"), QStringLiteral("C")}},
                    m_painelLancamento);
    form->addRow(QStringLiteral("Tipo Movimento "), m_dc);
    QList<QPair<QString, QVariant>> especies;
    for (const char* especie : {"CARTAO CREDITO", "CARTAO DEBITO", "CHEQUE", "DINHEIRO", "VALE"})
        especies.append({QString::fromLatin1(especie), QString::fromLatin1(especie)});
    m_especie = comboOpcoes(QStringLiteral("cbEspecie"), especies, m_painelLancamento);
    form->addRow(QStringLiteral("Espécie"), m_especie);

    auto* botoes = new QHBoxLayout;
    QPushButton* novo = botaoAcao(QStringLiteral("btnNovoLancamento"), QStringLiteral("Novo"), m_painelLancamento);
    QPushButton* exclui =
        botaoAcao(QStringLiteral("btnExcluiLancamento"), QStringLiteral("Excluir"), m_painelLancamento);
    QPushButton* salva = botaoAcao(QStringLiteral("btnSalvaLancamento"), QStringLiteral("Salvar"), m_painelLancamento);
    QPushButton* cancela =
        botaoAcao(QStringLiteral("btnCancelaLancamento"), QStringLiteral("Cancelar"), m_painelLancamento);
    for (QPushButton* b : {novo, exclui, salva, cancela})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    connect(novo, &QPushButton::clicked, this, [this] { protege([this] { novoLancamento(); }); });
    connect(salva, &QPushButton::clicked, this, [this] { protege([this] { salvaLancamento(); }); });
    // Cancel discards only the entry in memory; saved rows are untouched.
    connect(cancela, &QPushButton::clicked, this, [this] {
        m_lancamento.reset();
        mostraLancamento();
    });
    connect(exclui, &QPushButton::clicked, this, [this] {
        protege([this] {
            const int linha = m_lancamentos->currentRow();
            if (linha < 0)
                return;
            // The entry code is read from the UserRole of column 0, where releLancamentos stores
            // it.
            if (m_cadastro.excluiLancamento(m_lancamentos->item(linha, 0)->data(Qt::UserRole).toInt()))
                releLancamentos();
        });
    });

    m_lancamentos = new QTableWidget(0, 8, m_painelLancamento);
    m_lancamentos->setObjectName(QStringLiteral("grdLancamentos"));
    m_lancamentos->setHorizontalHeaderLabels({QStringLiteral("Centro Custo"), QStringLiteral("Produto"),
                                              QStringLiteral("Data"), QStringLiteral("Hora"),
                                              QStringLiteral("Debito/Credito"), QStringLiteral("Espécie"),
                                              QStringLiteral("Quantidade"), QStringLiteral("Valor")});
    m_lancamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lancamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lancamentos->horizontalHeader()->setStretchLastSection(true);
    // The grid is enabled only while no entry is open, so a click just selects a row for Excluir;
    // the reset refreshes the panel.
    connect(m_lancamentos, &QTableWidget::cellClicked, this, [this] {
        m_lancamento.reset();
        mostraLancamento();
    });
    layout->addWidget(m_lancamentos, 1);
    return m_painelLancamento;
}

int TfrmCadViagem::codViagem()
{
    const db::DataSet& viagens = m_cadastro.viagens();
    // 0 when the DataSet is closed or empty. While a new trip is being inserted this still reads
    // its COD_VIAGEM, which antesGravarViagem assigns only at post, hence the Inserindo checks
    // elsewhere.
    return viagens.aberto() && !viagens.vazio() ? viagens.valor(QStringLiteral("COD_VIAGEM")).toInt() : 0;
}

void TfrmCadViagem::confereMotorista()
{
    db::DataSet& viagens = m_cadastro.viagens();
    if (!viagens.editando())
        return;
    const auto codigo = m_cadastro.confereMotorista(m_motorista->text());
    // A refused or empty driver is stored as null.
    viagens.defineValor(QStringLiteral("COD_FUN"), codigo ? QVariant(*codigo) : QVariant());
    // The box is cleared and refocused only when something other than empty or "0" was typed;
    // mostraViagem then shows the stored value anyway.
    if (!codigo && !m_motorista->text().trimmed().isEmpty() && m_motorista->text().trimmed() != QLatin1String("0")) {
        m_motorista->clear();
        m_motorista->setFocus();
    }
    mostraViagem();
}

void TfrmCadViagem::confereVeiculo()
{
    db::DataSet& viagens = m_cadastro.viagens();
    // Leaving the box unchanged does nothing, so KM_INICIAL is not touched and there is no
    // repeated message. A null vehicle and an empty box also compare equal here, so tabbing past
    // an empty box shows no "Favor preencher" message.
    if (!viagens.editando() || m_veiculo->text() == viagens.valor(QStringLiteral("COD_VEICULO")).toString())
        return;
    const auto codigo = m_cadastro.confereVeiculo(m_veiculo->text());
    if (codigo) {
        // Without `sempre`, KM_INICIAL is replaced only when it is still 0.
        m_cadastro.defineVeiculo(*codigo);
    } else {
        viagens.defineValor(QStringLiteral("COD_VEICULO"), QVariant());
        m_veiculo->clear();
        m_veiculo->setFocus();
    }
    mostraViagem();
}

void TfrmCadViagem::InsereMotorista(int codigo)
{
    protege([this, codigo] {
        // The look-up's choice is checked again against FUNCIONARIO before COD_FUN is written.
        if (m_cadastro.nomeMotorista(codigo).isEmpty()) {
            interacao().ExibeMensagem(QStringLiteral("Motorista não cadastrado"), windowTitle(),
                                      QStringLiteral("INFO"));
            return;
        }
        m_cadastro.viagens().defineValor(QStringLiteral("COD_FUN"), codigo);
        mostraViagem();
    });
}

void TfrmCadViagem::InsereVeiculo(int codigo)
{
    protege([this, codigo] {
        // A vehicle chosen in the look-up goes through the same check as a typed one. It then
        // always takes KM_INICIAL from the vehicle's latest trip, even over a value already typed.
        if (m_cadastro.confereVeiculo(QString::number(codigo)))
            m_cadastro.defineVeiculo(codigo, true);
        mostraViagem();
    });
}

void TfrmCadViagem::InsereCentroCusto(const QString& conta)
{
    protege([this, conta] {
        if (!m_lancamento)
            return;
        // The account is reduced by contaDigitos both for the check and for storage, the same form
        // confereConta returns.
        if (m_cadastro.descricaoConta(CadastroCentroCusto::contaDigitos(conta)).isEmpty()) {
            interacao().ExibeMensagem(QStringLiteral("Centro de Custo não cadastrado"), windowTitle(),
                                      QStringLiteral("INFO"));
            return;
        }
        m_lancamento->conta = CadastroCentroCusto::contaDigitos(conta);
        mostraLancamento();
    });
}

void TfrmCadViagem::InsereProduto(int codigo)
{
    protege([this, codigo] {
        if (!m_lancamento)
            return;
        // A refused product leaves the entry's product as it was.
        if (m_cadastro.confereProduto(QString::number(codigo)))
            m_lancamento->codPro = codigo;
        mostraLancamento();
    });
}

void TfrmCadViagem::mostraViagem()
{
    db::DataSet& viagens = m_cadastro.viagens();
    // Closed only while the list is read again (after a save): the trip shown stays, with the
    // entry being typed.
    if (!viagens.aberto())
        return;
    // Editing covers a new row added to an empty list, which has no row yet according to vazio().
    const bool temLinha = viagens.aberto() && (viagens.editando() || !viagens.vazio());
    const QVariant motorista = temLinha ? viagens.valor(QStringLiteral("COD_FUN")) : QVariant();
    const QVariant veiculo = temLinha ? viagens.valor(QStringLiteral("COD_VEICULO")) : QVariant();
    m_motorista->setText(motorista.isNull() ? QString() : motorista.toString());
    m_nomeMotorista->setText(motorista.isNull() ? QString() : m_cadastro.nomeMotorista(motorista));
    m_veiculo->setText(veiculo.isNull() ? QString() : veiculo.toString());
    m_placa->setText(veiculo.isNull() ? QString() : m_cadastro.placaVeiculo(veiculo));
    // A trip being inserted counts as none, so entries stay disabled until it is saved and
    // numbered.
    const int viagem = viagens.estado() == db::DataSet::Estado::Inserindo ? 0 : codViagem();
    m_painelLancamento->setEnabled(viagem != 0);
    // A change of trip drops an entry still being typed, so it cannot be saved against the wrong
    // trip.
    if (viagem != m_viagemMostrada) {
        m_viagemMostrada = viagem;
        m_lancamento.reset();
        mostraLancamento();
    }
    // The grid is read again from the database on every record or state change.
    releLancamentos();
}

void TfrmCadViagem::novoLancamento()
{
    if (codViagem() == 0)
        return;
    // An unsaved new entry (code 0) is kept, so Novo does not lose what was typed; otherwise the
    // next ORDEM is fetched.
    if (!m_lancamento || m_lancamento->codigo != 0)
        m_lancamento = m_cadastro.novoLancamento(codViagem());
    mostraLancamento();
    m_conta->setFocus();
}

void TfrmCadViagem::salvaLancamento()
{
    if (!m_lancamento)
        return;
    // Text the locale cannot read becomes 0. An empty quantity is therefore 0, which a fuel
    // account refuses.
    m_lancamento->valor = kBrasil.toDouble(m_valor->text());
    m_lancamento->quantidade = kBrasil.toDouble(m_quantidade->text());
    m_lancamento->dc = m_dc->currentData().toString();
    m_lancamento->especie = m_especie->currentData().toString();
    if (!m_cadastro.salvaLancamento(codViagem(), *m_lancamento)) {
        (m_lancamento->conta.isEmpty() ? m_conta : m_quantidade)->setFocus();
        return;
    }
    // After a save the entry is dropped, the grid reread, and a new entry opened with the next
    // ORDEM.
    m_lancamento.reset();
    releLancamentos();
    novoLancamento();
}

void TfrmCadViagem::mostraLancamento()
{
    const bool ativo = m_lancamento.has_value();
    // Entry boxes are enabled only with an open entry, and the grid only without one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_conta, m_produto, m_valor, m_quantidade, m_dc, m_especie})
        w->setEnabled(ativo);
    m_lancamentos->setEnabled(!ativo);
    // Without an entry, a default Lancamento blanks the boxes and sets the combos to D and
    // DINHEIRO.
    const viagens::Lancamento lancamento = m_lancamento.value_or(viagens::Lancamento{});
    m_conta->setText(lancamento.conta.isEmpty() ? QString() : CadastroCentroCusto::contaFormatada(lancamento.conta));
    m_descricaoConta->setText(lancamento.conta.isEmpty() ? QString() : m_cadastro.descricaoConta(lancamento.conta));
    m_produto->setText(lancamento.codPro ? QString::number(lancamento.codPro) : QString());
    m_nomeProduto->setText(lancamento.codPro ? m_cadastro.nomeProduto(lancamento.codPro) : QString());
    m_valor->setText(ativo ? kBrasil.toString(lancamento.valor, 'f', 2) : QString());
    m_quantidade->setText(ativo ? kBrasil.toString(lancamento.quantidade, 'f', 2) : QString());
    // A value the combo does not hold gives -1 from findData, which is raised to the first option.
    m_dc->setCurrentIndex(std::max(0, m_dc->findData(lancamento.dc)));
    m_especie->setCurrentIndex(std::max(0, m_especie->findData(lancamento.especie)));
}

void TfrmCadViagem::releLancamentos()
{
    // The grid is cleared first, so it stays empty for no trip or a trip being inserted.
    m_lancamentos->setRowCount(0);
    if (codViagem() == 0 || m_cadastro.viagens().estado() == db::DataSet::Estado::Inserindo)
        return;
    for (const auto& l : m_cadastro.lancamentos(codViagem())) {
        const int linha = m_lancamentos->rowCount();
        m_lancamentos->insertRow(linha);
        const QStringList textos{CadastroCentroCusto::contaFormatada(l.conta),
                                 l.codPro ? QString::number(l.codPro) : QString(),
                                 l.data.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.hora.toString(QStringLiteral("HH:mm:ss")),
                                 l.dc == QLatin1String("C") ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO"),
                                 l.especie,
                                 kBrasil.toString(l.quantidade, 'f', 2),
                                 kBrasil.toString(l.valor, 'f', 2)};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            m_lancamentos->setItem(linha, coluna, new QTableWidgetItem(textos[coluna]));
        // The entry code rides on column 0 for Excluir.
        m_lancamentos->item(linha, 0)->setData(Qt::UserRole, l.codigo);
    }
}

}  // namespace tarvo::ui
