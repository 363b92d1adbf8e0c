/*
 * Cost-center register window on TfrmCadastroSimples: the account under the mask 9.99.999, its
 * description and five fixed two-choice combos. The fields are moved by hand rather than bound.
 * InsereCentroCusto copies a loaded row into the widgets. salva gathers the widgets and passes a
 * callback to CadastroCentroCusto::salva that writes DESCRICAO and leaves CONTA and the choices to
 * CadastroCentroCusto::escreve. aoNovo resets the combos to escolhasNovas. The lookup window calls
 * InsereCentroCusto with the chosen CONTA.
 */
#include "registers/ui/TfrmCadCentroCusto.h"

#include "registers/ui/CamposCadastro.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmConsSimples.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tarvo::ui {

namespace {
// Each item gets an empty data value, so these combos are read and set by their text, as
// mostraEscolhas and salva do.
QComboBox* escolhas(const QString& nome, const QStringList& itens, QWidget* pai)
{
    QList<QPair<QString, QVariant>> opcoes;
    for (const QString& item : itens)
        opcoes.append({item, {}});
    return comboOpcoes(nome, opcoes, pai);
}
}  // namespace

TfrmCadCentroCusto::TfrmCadCentroCusto(TDM& dm, QWidget* parent)
    : TfrmCadastroSimples(dm, m_cadastro, parent), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadCentroCusto"));
    setWindowTitle(QStringLiteral("Cadastro de Centro de Custo"));
    QWidget* pai = entradas();
    m_conta = new QLineEdit(pai);
    m_conta->setObjectName(QStringLiteral("edtConta"));
    // Each 9 requires a digit and the dots are literals, so a full account looks like 1.01.001.
    // The _ marks blank positions.
    m_conta->setInputMask(QStringLiteral("9.99.999;_"));
    m_descricao = caixaMaiuscula(QStringLiteral("edtDescricao"), 60, pai);
    // The first item of each combo stays current until aoNovo or InsereCentroCusto sets another.
    m_tipo = escolhas(QStringLiteral("cbTipo"), {QStringLiteral("ANALÍTICA"), QStringLiteral("SINTÉTICA")}, pai);
    m_receitaDespesa =
        escolhas(QStringLiteral("cbReceitaDespesa"), {QStringLiteral("RECEITA"), QStringLiteral("DESPESA")}, pai);
    m_debitoCredito =
        escolhas(QStringLiteral("cbDebitoCredito"), {QStringLiteral("DÉBITO"), QStringLiteral("CRÉDITO")}, pai);
    m_identificacao = escolhas(QStringLiteral("cbIdentificacao"),
                               {QStringLiteral("OPERACIONAL"), QStringLiteral("EXTRA OPERACIONAL")}, pai);
    m_combustivel = escolhas(QStringLiteral("cbCombustivel"), {QStringLiteral("SIM"), QStringLiteral("NAO")}, pai);
    auto* campos = new QFormLayout(pai);
    campos->addRow(QStringLiteral("Conta"), m_conta);
    campos->addRow(QStringLiteral("Descrição do Centro de Custo"), m_descricao);
    campos->addRow(QStringLiteral("Tipo do Centro de Custo"), m_tipo);
    campos->addRow(QStringLiteral("Receita/Despesa"), m_receitaDespesa);
    campos->addRow(QStringLiteral("Débito/Crédito"), m_debitoCredito);
    campos->addRow(QStringLiteral("Identificação"), m_identificacao);
    campos->addRow(QStringLiteral("Combustível"), m_combustivel);
    CadastroCentroCusto::SemeiaContasPadrao(dm);
}

// setCurrentText on a non-editable combo ignores text that is not one of its items. Values coming
// from a row must therefore match these spellings exactly, accents included, or the combo keeps
// its current choice.
void TfrmCadCentroCusto::mostraEscolhas(const EscolhasConta& e)
{
    m_tipo->setCurrentText(e.tipo);
    m_receitaDespesa->setCurrentText(e.receitaDespesa);
    m_debitoCredito->setCurrentText(e.debitoCredito);
    m_identificacao->setCurrentText(e.identificacao);
    m_combustivel->setCurrentText(e.combustivel);
}

void TfrmCadCentroCusto::aoNovo()
{
    mostraEscolhas(CadastroCentroCusto::escolhasNovas());
    m_conta->setFocus();
}

QWidget* TfrmCadCentroCusto::primeiraEntrada() const
{
    return m_conta;
}

bool TfrmCadCentroCusto::salva()
{
    // The values are copied out of the widgets before the dataset callback is built, and the
    // callback uses these copies.
    const EscolhasConta e{m_tipo->currentText(), m_receitaDespesa->currentText(), m_debitoCredito->currentText(),
                          m_identificacao->currentText(), m_combustivel->currentText()};
    const QString conta = m_conta->text();
    const QString descricao = m_descricao->text();
    const bool salvo = m_cadastro.salva(descricao, [&](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("DESCRICAO"), descricao);
        CadastroCentroCusto::escreve(dados, conta, e);
    });
    // Focus returns to the description only when the failure coincides with a blank description.
    // Other failures leave focus where it was.
    if (!salvo && descricao.trimmed().isEmpty())
        m_descricao->setFocus();
    return salvo;
}

void TfrmCadCentroCusto::InsereCentroCusto(const QString& Conta)
{
    // The buttons are set to the "P" state before loading. If the load throws (caught by protege)
    // or finds no row, the fields keep their previous text.
    Botoes(QStringLiteral("P"));
    if (!protege([&] { m_cadastro.carrega(Conta); }) || !m_cadastro.temLinha())
        return;
    db::DataSet& dados = m_cadastro.dados();
    m_conta->setText(CadastroCentroCusto::contaFormatada(dados.valor(QStringLiteral("CONTA")).toString()));
    m_descricao->setText(dados.valor(QStringLiteral("DESCRICAO")).toString());
    mostraEscolhas(CadastroCentroCusto::escolhasDe(dados));
}

void TfrmCadCentroCusto::abreConsulta()
{
    // A new lookup window is created each time, parented to this form. open() returns at once, so
    // the chosen row arrives later through escolhido.
    auto* consulta = new TfrmConsSimples(dm(), consultas::centrosCusto(), this);
    connect(consulta, &TfrmConsSimples::escolhido, this, [this](int, const QVariantMap& linha) {
        InsereCentroCusto(linha.value(QStringLiteral("CONTA")).toString());
    });
    consulta->open();
}

}  // namespace tarvo::ui
