/*
 * Employee register on TfrmCadNovo. The list shows code, name and CPF from
 * CadastroFuncionarios::selectFuncionarios(), and the edit page binds each box to a column of
 * funcionarios() through vinculo(). The personal fields sit in a form layout above an address
 * group with its own form. The first Filtrar runs under protege at the end of construction, after
 * every binding exists.
 */
#include "registers/ui/TfrmCadFuncionario.h"

#include "registers/CodigoRegistro.h"
#include "registers/ui/CamposCadastro.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmCadFuncionario::TfrmCadFuncionario(TDM& dm, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadFuncionario"));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    defineDSPadrao(m_cadastro.funcionarios());
    defineColunas({{QStringLiteral("COD_FUN"), QStringLiteral("Código")},
                   {QStringLiteral("NOME_FUN"), QStringLiteral("Nome")},
                   {QStringLiteral("CPF_FUN"), QStringLiteral("CPF")}});
    defineConsulta({CadastroFuncionarios::selectFuncionarios(), {}, {}});

    QWidget* pagina = paginaManutencao();
    QLineEdit* codigo = caixaCodigo(QStringLiteral("edtCodigo"), pagina);
    QDateEdit* admissao = caixaData(QStringLiteral("dtAdmissao"), pagina);
    QDateEdit* demissao = caixaData(QStringLiteral("dtDemissao"), pagina);
    QLineEdit* nome = caixaMaiuscula(QStringLiteral("edtNome"), 60, pagina);
    // Fourteen characters fit the punctuated CPF form, 11 digits plus 3 separators, as in
    // 000.000.000-00.
    QLineEdit* cpf = caixaMaiuscula(QStringLiteral("edtCpf"), 14, pagina);
    QLineEdit* documento = caixaMaiuscula(QStringLiteral("edtDocumento"), 20, pagina);
    auto* contato = new QGroupBox(QStringLiteral("Endereço / Contato"), pagina);
    // The address boxes are children of the group so that the group's own form layout can place
    // them.
    QLineEdit* endereco = caixaMaiuscula(QStringLiteral("edtEndereco"), 50, contato);
    QLineEdit* bairro = caixaMaiuscula(QStringLiteral("edtBairro"), 30, contato);
    QLineEdit* cidade = caixaMaiuscula(QStringLiteral("edtCidade"), 30, contato);
    QLineEdit* cep = caixaMaiuscula(QStringLiteral("edtCep"), 9, contato);
    // The state is a combo from comboUF, bound to EST_FUN in the same way as the text boxes.
    QComboBox* estado = comboUF(QStringLiteral("cbEstado"), contato);
    QLineEdit* telefone = caixaMaiuscula(QStringLiteral("edtTelefone"), 13, contato);
    QLineEdit* celular = caixaMaiuscula(QStringLiteral("edtCelular"), 13, contato);
    QLineEdit* obs = caixaMaiuscula(QStringLiteral("edtObs"), 100, contato);

    vinculo().liga(codigo, QStringLiteral("COD_FUN"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(admissao, QStringLiteral("DATA_ADM_FUN"));
    vinculo().liga(demissao, QStringLiteral("DATA_DEM_FUN"));
    vinculo().liga(nome, QStringLiteral("NOME_FUN"));
    vinculo().liga(cpf, QStringLiteral("CPF_FUN"));
    vinculo().liga(documento, QStringLiteral("DOC_FUN"));
    vinculo().liga(endereco, QStringLiteral("END_FUN"));
    vinculo().liga(bairro, QStringLiteral("BAI_FUN"));
    vinculo().liga(cidade, QStringLiteral("CID_FUN"));
    vinculo().liga(cep, QStringLiteral("CEP_FUN"));
    vinculo().liga(estado, QStringLiteral("EST_FUN"));
    vinculo().liga(telefone, QStringLiteral("TEL_FUN"));
    vinculo().liga(celular, QStringLiteral("CEL_FUN"));
    vinculo().liga(obs, QStringLiteral("OBS"));

    // The address form is installed directly on the group. campos gets no parent here and becomes
    // part of the page only when it is added to the vertical layout below.
    auto* enderecoForm = new QFormLayout(contato);
    enderecoForm->addRow(QStringLiteral("Endereço"), endereco);
    enderecoForm->addRow(QStringLiteral("Bairro"), bairro);
    enderecoForm->addRow(QStringLiteral("Cidade"), cidade);
    enderecoForm->addRow(QStringLiteral("Cep"), cep);
    enderecoForm->addRow(QStringLiteral("Estado"), estado);
    enderecoForm->addRow(QStringLiteral("Telefone"), telefone);
    enderecoForm->addRow(QStringLiteral("Celular"), celular);
    enderecoForm->addRow(QStringLiteral("Obs"), obs);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), codigo);
    campos->addRow(QStringLiteral("Admissão"), admissao);
    campos->addRow(QStringLiteral("Demissão"), demissao);
    campos->addRow(QStringLiteral("Nome do Funcionário"), nome);
    campos->addRow(QStringLiteral("CPF"), cpf);
    campos->addRow(QStringLiteral("Documento"), documento);
    // The vertical layout is installed on the page, and addStretch after the group pushes any free
    // space below the fields.
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addWidget(contato);
    layout->addStretch();
    // This runs last, so the list is filled only after the columns, the query and every binding
    // have been defined.
    protege([this] { Filtrar(); });
}

}  // namespace tarvo::ui
