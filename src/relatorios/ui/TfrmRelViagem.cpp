/*
 * Trip report dialog with the period, the analytic or synthetic type, start and end municipality
 * combos, cost centre, product, and vehicle code or plate. Cost centre and product codes are
 * checked by database look-ups when editing ends. F2 on a code box opens a look-up that fills the
 * code and its description. produz resolves a typed plate to a vehicle, builds FiltroViagem from
 * the boxes and runs RelatorioViagem for the current company through executa.
 */
#include "relatorios/ui/TfrmRelViagem.h"

#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmConsSimples.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/ui/TfrmConsNovos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::relatorios {

namespace {

constexpr int kAlvoRelatorio = 2;  // the look-ups' target for this window

QLineEdit* caixaTexto(const QString& nome, QWidget* pai, bool somenteLeitura)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    // Read-only boxes also take no focus, so Tab and Enter skip them.
    caixa->setReadOnly(somenteLeitura);
    if (somenteLeitura)
        caixa->setFocusPolicy(Qt::NoFocus);
    return caixa;
}

}  // namespace

TfrmRelViagem::TfrmRelViagem(TDM& dm, QWidget* pai) : JanelaPeriodo(dm, pai)
{
    setObjectName(QStringLiteral("frmRelViagem"));
    setWindowTitle(QStringLiteral("Relatório de Viagem"));
    auto* periodo = new QGroupBox(QStringLiteral(" Selecione o período  "), this);
    auto* linhaPeriodo = new QHBoxLayout(periodo);
    linhaPeriodo->addWidget(edtDataIni);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("A"), periodo));
    linhaPeriodo->addWidget(edtDataFim);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Relatório "), this);
    rbAnalitico = new QRadioButton(QStringLiteral("Analítico"), tipo);
    rbAnalitico->setObjectName(QStringLiteral("rbAnalitico"));
    // Analytic is the default, so cost centre and product start enabled.
    rbAnalitico->setChecked(true);
    rbSintetico = new QRadioButton(QStringLiteral("Sintético"), tipo);
    rbSintetico->setObjectName(QStringLiteral("rbSintetico"));
    auto* linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(rbAnalitico);
    linhaTipo->addWidget(rbSintetico);

    cbOrigem = municipios(QStringLiteral("cbOrigem"));
    cbDestino = municipios(QStringLiteral("cbDestino"));
    edtConta = caixaCodigo(QStringLiteral("edtConta"));
    edtDescConta = caixaTexto(QStringLiteral("edtDescConta"), this, true);
    edtCodPro = caixaCodigo(QStringLiteral("edtCodPro"));
    edtNomePro = caixaTexto(QStringLiteral("edtNomePro"), this, true);
    edtCodVeiculo = caixaCodigo(QStringLiteral("edtCodVeiculo"));
    // The plate stays editable so a plate can be typed instead of a code; its filter lets Enter
    // move on.
    edtPlaca = caixaTexto(QStringLiteral("edtPlaca"), this, false);
    edtPlaca->installEventFilter(this);
    // Code boxes are capped at 90 px and the description stretches beside them.
    const auto par = [this](QLineEdit* codigo, QLineEdit* texto) {
        auto* linha = new QHBoxLayout;
        codigo->setMaximumWidth(90);
        linha->addWidget(codigo);
        linha->addWidget(texto, 1);
        return linha;
    };
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Local de Início da Viagem"), cbOrigem);
    filtros->addRow(QStringLiteral("Local de Término da Viagem"), cbDestino);
    filtros->addRow(QStringLiteral("Centro de Custo"), par(edtConta, edtDescConta));
    filtros->addRow(QStringLiteral("Produto"), par(edtCodPro, edtNomePro));
    filtros->addRow(QStringLiteral("Veículo"), par(edtCodVeiculo, edtPlaca));

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(periodo);
    topo->addWidget(tipo);
    layout->addLayout(topo);
    layout->addLayout(filtros);
    layout->addLayout(botoes());

    // toggled fires on both checking and unchecking, so switching either radio button calls
    // aoMudarTipo.
    connect(rbAnalitico, &QRadioButton::toggled, this, &TfrmRelViagem::aoMudarTipo);
    connect(edtConta, &QLineEdit::editingFinished, this, &TfrmRelViagem::validaConta);
    connect(edtCodPro, &QLineEdit::editingFinished, this, &TfrmRelViagem::validaProduto);
}

QComboBox* TfrmRelViagem::municipios(const QString& nome)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(nome);
    combo->addItem(QStringLiteral("TODOS"), 0);
    // Each municipality's code is stored as item data, which produz reads back.
    for (const auto& [codigo, texto] : MunicipiosViagem(m_dm))
        combo->addItem(texto, codigo);
    combo->installEventFilter(this);
    return combo;
}

QLineEdit* TfrmRelViagem::caixaCodigo(const QString& nome)
{
    auto* caixa = caixaTexto(nome, this, false);
    // Allows at most nine digits, so toInt fits an int; an empty box gives 0.
    caixa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), caixa));
    caixa->installEventFilter(this);
    return caixa;
}

void TfrmRelViagem::showEvent(QShowEvent* evento)
{
    JanelaPeriodo::showEvent(evento);
    // Only the combos and dates are reset on show; the code boxes keep their earlier values.
    cbOrigem->setCurrentIndex(0);
    cbDestino->setCurrentIndex(0);
}

bool TfrmRelViagem::eventFilter(QObject* objeto, QEvent* evento)
{
    // F2 on the three code boxes opens a look-up and is consumed; every other event goes to the
    // base filter, where Enter moves on.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2 &&
        (objeto == edtConta || objeto == edtCodPro || objeto == edtCodVeiculo)) {
        abreConsulta(objeto);
        return true;
    }
    return JanelaPeriodo::eventFilter(objeto, evento);
}

void TfrmRelViagem::aoMudarTipo()
{
    const bool analitico = rbAnalitico->isChecked();
    // Synthetic clears cost centre and product and disables their code boxes; the vehicle stays
    // available. Switching back re-enables the boxes empty.
    if (!analitico) {
        for (QLineEdit* caixa : {edtConta, edtDescConta, edtCodPro, edtNomePro})
            caixa->clear();
    }
    edtConta->setEnabled(analitico);
    edtCodPro->setEnabled(analitico);
}

void TfrmRelViagem::validaConta()
{
    // Dots are removed before checking; for example, "1.01.001" becomes "101001". An empty value
    // or "0" clears both boxes, meaning no filter.
    const QString conta = edtConta->text().remove(QLatin1Char('.')).trimmed();
    if (conta.isEmpty() || conta == QLatin1String("0")) {
        edtConta->clear();
        edtDescConta->clear();
        return;
    }
    const auto recusa = [this](const QString& mensagem) {
        edtConta->clear();
        edtDescConta->clear();
        m_interacao.ExibeMensagem(mensagem, windowTitle(), QStringLiteral("INFO"));
        edtConta->setFocus();
    };
    // Fewer than four digits is refused as not third level; for example, "1.01" becomes "101" (3
    // digits) and is refused, while "1.01.1" becomes "1011" and is looked up.
    if (conta.size() < 4)
        return recusa(QStringLiteral("Permitido somente lançamento de 3º nível!"));
    const std::optional<QString> descricao = DescricaoContaViagem(m_dm, conta);
    if (!descricao)
        return recusa(QStringLiteral("Centro de custo não cadastrado"));
    edtDescConta->setText(*descricao);
}

void TfrmRelViagem::validaProduto()
{
    const int codigo = edtCodPro->text().toInt();
    if (codigo == 0) {
        edtCodPro->clear();
        edtNomePro->clear();
        return;
    }
    if (const std::optional<QString> nome = NomeProdutoViagem(m_dm, codigo)) {
        edtNomePro->setText(*nome);
        return;
    }
    edtCodPro->clear();
    edtNomePro->clear();
    m_interacao.ExibeMensagem(QStringLiteral("Produto não cadastrado"), windowTitle(), QStringLiteral("INFO"));
    edtCodPro->setFocus();
}

void TfrmRelViagem::abreConsulta(QObject* caixa)
{
    // The vehicle look-up fills the code and the plate from the chosen row's COD and PLACA.
    if (caixa == edtCodVeiculo) {
        // The look-ups free themselves when closed.
        auto* veiculos = new ui::TfrmConsNovos(m_dm.Conec(), m_interacao, ui::consultas::veiculos(), this);
        veiculos->Tag = kAlvoRelatorio;
        connect(veiculos, &ui::TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
            edtCodVeiculo->setText(linha.value(QStringLiteral("COD")).toString());
            edtPlaca->setText(linha.value(QStringLiteral("PLACA")).toString());
        });
        veiculos->exec();
        return;
    }
    // conta, captured by value, decides which columns fill which pair of boxes.
    const bool conta = caixa == edtConta;
    auto* consulta =
        new ui::TfrmConsSimples(m_dm, conta ? ui::consultas::centrosCusto() : ui::consultas::produtosViagem(), this);
    consulta->Tag = kAlvoRelatorio;
    connect(consulta, &ui::TfrmConsSimples::escolhido, this, [this, conta](int, const QVariantMap& linha) {
        if (conta) {
            edtConta->setText(linha.value(QStringLiteral("CONTA")).toString());
            edtDescConta->setText(linha.value(QStringLiteral("DESCRICAO")).toString());
        } else {
            edtCodPro->setText(linha.value(QStringLiteral("COD_PRO")).toString());
            edtNomePro->setText(linha.value(QStringLiteral("NOME_PRO")).toString());
        }
    });
    consulta->exec();
}

void TfrmRelViagem::produz(Destino destino)
{
    // Both boxes are trimmed first, so a code or plate of only spaces counts as empty.
    edtCodVeiculo->setText(edtCodVeiculo->text().trimmed());
    edtPlaca->setText(edtPlaca->text().trimmed());
    // Only a plate was given: it is resolved within the current company, and an unknown plate
    // clears the box, shows a message and stops without a report. When a code is present, the
    // plate is not checked.
    if (edtCodVeiculo->text().isEmpty() && !edtPlaca->text().isEmpty()) {
        const std::optional<int> veiculo = VeiculoPorPlaca(m_dm, contexto().vCodEmpresa, edtPlaca->text());
        if (!veiculo) {
            edtPlaca->clear();
            m_interacao.ExibeMensagem(QStringLiteral("Placa inválida!"), windowTitle(), QStringLiteral("INFO"));
            edtPlaca->setFocus();
            return;
        }
        edtCodVeiculo->setText(QString::number(*veiculo));
    }
    FiltroViagem filtro{edtDataIni->date(), edtDataFim->date()};
    filtro.origem = cbOrigem->currentData().toInt();
    filtro.destino = cbDestino->currentData().toInt();
    filtro.codVeiculo = edtCodVeiculo->text().toInt();
    filtro.conta = edtConta->text().remove(QLatin1Char('.')).trimmed();
    filtro.codPro = edtCodPro->text().toInt();
    // The radio button chooses the analytic or synthetic report at run time.
    executa([&] {
        RelatorioViagem(m_dm, m_interacao, contexto().vCodEmpresa)
            .Executa(rbAnalitico->isChecked() ? TipoViagem::Analitico : TipoViagem::Sintetico, filtro, destino, {},
                     m_visualizador);
    });
}

}  // namespace tarvo::relatorios
