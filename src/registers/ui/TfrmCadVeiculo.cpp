/*
 * Builds the vehicle register window on TfrmCadNovo. The constructor points the base at the
 * vehicles data set, its grid columns and the company-limited select, then lays out three group
 * boxes side by side. Each input is bound to a column through vinculo(). The owner's panel is
 * shown or hidden by mostraProprietario, which listens to row, state and value changes of the same
 * data set. Filtrar treats an empty filter text as "%" before calling the base filter.
 */
#include "registers/ui/TfrmCadVeiculo.h"

#include "registers/ui/CamposCadastro.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/ui/VinculoCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::ui {

// m_cadastro is built after the base, so the base receives only the interaction and the access
// checker; the data set reaches it in the body through defineDSPadrao.
TfrmCadVeiculo::TfrmCadVeiculo(TDM& dm, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadVeiculo"));
    setWindowTitle(QStringLiteral("Cadastro de Veiculos"));
    defineDSPadrao(m_cadastro.veiculos());
    defineColunas({{QStringLiteral("COD"), QStringLiteral(" Códido ")},
                   {QStringLiteral("RENAVAM"), QStringLiteral(" Renavam  ")},
                   {QStringLiteral("PLACA"), QStringLiteral(" Placa ")}});
    // Same select and company condition as the vehicle look-up, with the third element left empty.
    defineConsulta({CadastroVeiculos::selectVeiculos(), CadastroVeiculos::condicaoEmpresa(), {}});

    // The groups are added top-aligned so groups of different heights stay level at the top
    // instead of being centred.
    auto* layout = new QHBoxLayout(paginaManutencao());
    layout->addWidget(criaLicenciamento(), 0, Qt::AlignTop);
    layout->addWidget(criaCaracteristicas(), 0, Qt::AlignTop);
    layout->addWidget(criaProprietario(), 0, Qt::AlignTop);

    db::DataSet& veiculos = m_cadastro.veiculos();
    // All three signals go to the same slot: moving to another row, a state change or a value
    // change each re-evaluate whether the owner's panel should show.
    connect(&veiculos, &db::DataSet::registroMudou, this, &TfrmCadVeiculo::mostraProprietario);
    connect(&veiculos, &db::DataSet::estadoMudou, this, &TfrmCadVeiculo::mostraProprietario);
    connect(&veiculos, &db::DataSet::valorMudou, this, &TfrmCadVeiculo::mostraProprietario);
    // The first filter runs through protege; mostraProprietario is then called once so the panel
    // matches the current row before any change signal arrives.
    protege([this] { Filtrar(); });
    mostraProprietario();
}

QWidget* TfrmCadVeiculo::criaLicenciamento()
{
    auto* grupo = new QGroupBox(QStringLiteral("Licenciamento"), paginaManutencao());
    QLineEdit* codigo = caixaCodigo(QStringLiteral("edtCodigo"), grupo);
    QLineEdit* renavam = caixaMaiuscula(QStringLiteral("edtRenavam"), 11, grupo);
    QComboBox* uf = comboUF(QStringLiteral("cbUF"), grupo);
    QLineEdit* placa = caixaMaiuscula(QStringLiteral("edtPlaca"), 7, grupo);
    QLineEdit* tara = caixaMaiuscula(QStringLiteral("edtTara"), 15, grupo);
    QLineEdit* capacidadeKg = caixaMaiuscula(QStringLiteral("edtCapacidadeKg"), 15, grupo);
    // The code column is bound as an integer and the two weights as decimals; Renavam, UF and
    // plate use liga's default format.
    vinculo().liga(codigo, QStringLiteral("COD"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(renavam, QStringLiteral("RENAVAM"));
    vinculo().liga(uf, QStringLiteral("UF_LICENCIADO"));
    vinculo().liga(placa, QStringLiteral("PLACA"));
    vinculo().liga(tara, QStringLiteral("TARA_KG"), VinculoCampos::Formato::Decimal);
    vinculo().liga(capacidadeKg, QStringLiteral("CAPACIDADE_KG"), VinculoCampos::Formato::Decimal);
    auto* campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Código"), codigo);
    campos->addRow(QStringLiteral("Renavam"), renavam);
    campos->addRow(QStringLiteral("UF"), uf);
    campos->addRow(QStringLiteral("Placa"), placa);
    campos->addRow(QStringLiteral("Tara em KG"), tara);
    campos->addRow(QStringLiteral("Capacidade em KG"), capacidadeKg);
    return grupo;
}

QWidget* TfrmCadVeiculo::criaCaracteristicas()
{
    auto* grupo = new QGroupBox(QStringLiteral("Capacidade/Caracteristicas"), paginaManutencao());
    QLineEdit* capacidadeM3 = caixaMaiuscula(QStringLiteral("edtCapacidadeM3"), 15, grupo);
    QComboBox* carroceria = comboOpcoes(QStringLiteral("cbTipoCarroceria"),
                                        {{QStringLiteral("Truck"), 0},
                                         {QStringLiteral("Toco"), 1},
                                         {QStringLiteral("Cavalo Mecânico"), 2},
                                         {QStringLiteral("VAN"), 3},
                                         {QStringLiteral("Utilitário"), 4},
                                         {QStringLiteral("Outros"), 5}},
                                        grupo);
    QComboBox* rodado = comboOpcoes(QStringLiteral("cbTipoRodado"),
                                    {{QStringLiteral("Não aplicável"), 0},
                                     {QStringLiteral("Aberta"), 1},
                                     {QStringLiteral("Fechada/Baú"), 2},
                                     {QStringLiteral("Granelera"), 3},
                                     {QStringLiteral("Porta Container"), 4},
                                     {QStringLiteral("Sider"), 5}},
                                    grupo);
    QComboBox* tipo = comboOpcoes(QStringLiteral("cbTipoVeiculo"),
                                  {{QStringLiteral("Tração"), 0}, {QStringLiteral("Reboque"), 1}}, grupo);
    vinculo().liga(capacidadeM3, QStringLiteral("CAPACIDADE_M3"), VinculoCampos::Formato::Decimal);
    vinculo().liga(carroceria, QStringLiteral("TIPO_CARROCERIA"));
    vinculo().liga(rodado, QStringLiteral("TIPO_RODADO"));
    vinculo().liga(tipo, QStringLiteral("TIPO_VEICULO"));
    auto* campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Capacidade em M3"), capacidadeM3);
    // TIPO_CARROCERIA holds the wheel type and TIPO_RODADO the body type: each caption says
    // what its list holds.
    campos->addRow(QStringLiteral(" Tipo de Rodado : "), carroceria);
    campos->addRow(QStringLiteral(" Tipo de Carroceria : "), rodado);
    campos->addRow(QStringLiteral(" Tipo de Veículo : "), tipo);
    return grupo;
}

QWidget* TfrmCadVeiculo::criaProprietario()
{
    auto* grupo = new QGroupBox(QStringLiteral("Proprietário"), paginaManutencao());
    auto* proprio = new QCheckBox(QStringLiteral("Veículo Próprio"), grupo);
    proprio->setObjectName(QStringLiteral("chkVeiculoProprio"));
    // The owner's fields are parented to m_proprietario rather than to the group, so hiding this
    // one box hides every owner field while the check box stays visible.
    m_proprietario = new QGroupBox(grupo);
    m_proprietario->setObjectName(QStringLiteral("pnlProprietario"));
    QLineEdit* nome = caixaMaiuscula(QStringLiteral("edtNomeProprietario"), 60, m_proprietario);
    QLineEdit* cpf = caixaMaiuscula(QStringLiteral("edtCpfProprietario"), 14, m_proprietario);
    QLineEdit* cnpj = caixaMaiuscula(QStringLiteral("edtCnpjProprietario"), 20, m_proprietario);
    QLineEdit* rntrc = caixaMaiuscula(QStringLiteral("edtRntrc"), 14, m_proprietario);
    QLineEdit* ie = caixaMaiuscula(QStringLiteral("edtIEProprietario"), 14, m_proprietario);
    QComboBox* tipo = comboOpcoes(
        QStringLiteral("cbTipoProprietario"),
        {{QStringLiteral("TAC – Agregado"), 0}, {QStringLiteral("TAC Independente"), 1}, {QStringLiteral("Outros"), 2}},
        m_proprietario);
    QComboBox* uf = comboUF(QStringLiteral("cbUFProprietario"), m_proprietario);
    // The check box is bound to PROPRIEDADE_VEIC with the texts "P" and "T".
    vinculo().liga(proprio, QStringLiteral("PROPRIEDADE_VEIC"), QStringLiteral("P"), QStringLiteral("T"));
    vinculo().liga(nome, QStringLiteral("P_NOME"));
    vinculo().liga(cpf, QStringLiteral("P_CPF"));
    vinculo().liga(cnpj, QStringLiteral("P_CNPJ"));
    // RNTRC is bound as an integer, unlike CPF, CNPJ and IE.
    vinculo().liga(rntrc, QStringLiteral("P_RNTRC"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(ie, QStringLiteral("P_IE"));
    vinculo().liga(tipo, QStringLiteral("P_TIPO"));
    vinculo().liga(uf, QStringLiteral("P_UF"));
    auto* dono = new QFormLayout(m_proprietario);
    dono->addRow(QStringLiteral("Nome"), nome);
    dono->addRow(QStringLiteral("CPF"), cpf);
    dono->addRow(QStringLiteral("CNPJ"), cnpj);
    dono->addRow(QStringLiteral("RNTRC"), rntrc);
    dono->addRow(QStringLiteral("IE"), ie);
    dono->addRow(QStringLiteral(" Tipo de Propriedade : "), tipo);
    dono->addRow(QStringLiteral("UF"), uf);
    auto* layout = new QVBoxLayout(grupo);
    layout->addWidget(proprio);
    layout->addWidget(m_proprietario);
    return grupo;
}

void TfrmCadVeiculo::mostraProprietario()
{
    // Visibility follows the register's deTerceiro(), not the check box widget, so the panel
    // tracks the current row even when the row changes without the operator touching the box.
    m_proprietario->setVisible(m_cadastro.deTerceiro());
}

void TfrmCadVeiculo::Filtrar()
{
    // The "%" is written into the box itself before the base runs, so the operator sees the
    // pattern that was applied.
    if (edtFiltro->text().isEmpty())
        edtFiltro->setText(QStringLiteral("%"));
    TfrmCadNovo::Filtrar();
}

}  // namespace tarvo::ui
