/*
 * CFOP register on TfrmCadNovo. The base lists the rows of CadastroCfop::cfops() through the
 * select query and columns declared here. The edit page binds a digits-only code box and a
 * description box to COD_CFO and NOME_CFO through vinculo(). The first Filtrar runs under protege
 * at the end of the constructor, and the destructor closes the dataset.
 */
#include "registers/ui/TfrmCadCfop.h"

#include "registers/ui/CamposCadastro.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/ui/VinculoCampos.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo::ui {

TfrmCadCfop::TfrmCadCfop(TDM& dm, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadCfop"));
    setWindowTitle(QStringLiteral("Cadastro de CFOP"));
    defineDSPadrao(m_cadastro.cfops());
    defineColunas(
        {{QStringLiteral("COD_CFO"), QStringLiteral("Código"), QStringLiteral("CAST(COD_CFO AS VARCHAR(10))")},
         {QStringLiteral("NOME_CFO"), QStringLiteral("Descrição")}});
    defineConsulta({CadastroCfop::selectCfop(), {}, {}});

    auto* codigo = new QLineEdit(paginaManutencao());
    codigo->setObjectName(QStringLiteral("edtCfop"));
    // Accepts zero to nine digits, so the box may be empty while typing. The largest code,
    // 999,999,999, stays below the 32-bit int limit of 2,147,483,647 used by the Inteiro binding.
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo));
    QLineEdit* descricao = caixaMaiuscula(QStringLiteral("edtDescricao"), 200, paginaManutencao());
    vinculo().liga(codigo, QStringLiteral("COD_CFO"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(descricao, QStringLiteral("NOME_CFO"));
    auto* campos = new QFormLayout(paginaManutencao());
    campos->addRow(QStringLiteral("CFOP"), codigo);
    campos->addRow(QStringLiteral("Descrição"), descricao);
    protege([this] { Filtrar(); });
}

TfrmCadCfop::~TfrmCadCfop()
{
    m_cadastro.cfops().fecha();
}

}  // namespace tarvo::ui
