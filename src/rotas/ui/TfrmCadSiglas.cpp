/*
 * Builds the abbreviation register window on the shared register base. It binds the register's
 * dataset, its grid columns and its company-filtered query, then makes one upper-case box per
 * field and links each to its column, so editing and saving go through the base's machinery. The
 * first filter runs at the end of the constructor, after every box is bound; the destructor closes
 * the dataset.
 */
#include "rotas/ui/TfrmCadSiglas.h"

#include "registers/ui/CamposCadastro.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/ui/VinculoCampos.h"

#include <QFormLayout>
#include <QLineEdit>

namespace tarvo::ui {

TfrmCadSiglas::TfrmCadSiglas(TDM& dm, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent), m_cadastro(dm)
{
    setObjectName(QStringLiteral("frmCadSiglas"));
    setWindowTitle(QStringLiteral("Cadastro de Siglas"));
    defineDSPadrao(m_cadastro.siglas());
    defineColunas({{QStringLiteral("SIGLA"), QStringLiteral(" Sigla")},
                   {QStringLiteral("ENDERECO"), QStringLiteral(" Endereço ")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição")}});
    defineConsulta({rotas::CadastroSiglas::selectSiglas(), rotas::CadastroSiglas::condicaoEmpresa(), {}});

    auto* campos = new QFormLayout(paginaManutencao());
    // Each tuple is the box's object name, the bound column, the label and the maximum length of
    // the text.
    for (const auto& [nome, campo, rotulo, tamanho] :
         {std::tuple{"edtSigla", "SIGLA", "Sigla :", 15}, std::tuple{"edtDescricao", "DESCRICAO", "Descrição :", 255},
          std::tuple{"edtEndereco", "ENDERECO", "Endereço :", 1024}}) {
        QLineEdit* caixa = caixaMaiuscula(QString::fromLatin1(nome), tamanho, paginaManutencao());
        vinculo().liga(caixa, QString::fromLatin1(campo));
        campos->addRow(QString::fromUtf8(rotulo), caixa);
    }
    // The first load runs under protege, so a failing query is reported instead of leaving the
    // constructor by an exception.
    protege([this] { Filtrar(); });
}

TfrmCadSiglas::~TfrmCadSiglas()
{
    // The dataset belongs to m_cadastro, so it is closed here, before the base window goes.
    m_cadastro.siglas().fecha();
}

}  // namespace tarvo::ui
