/*
 * Builds the GRUPO_USUARIO register the way the program's registers are built. A DataSet updates
 * the table keyed by COD_GRUPO and fills new records with the next code and SUPER_GRUPO "N". Three
 * grid columns and the filter query are defined, and a line edit and a combo are bound to
 * NOME_GRUPO and SUPER_GRUPO. The filter runs at once unless abre is false.
 */
#include "CadastroGrupoTeste.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::teste {

namespace {
// Reads MAX(COD_GRUPO) + 1 in a transaction of its own; COALESCE makes an empty table give 1.
int proximoCodigo(db::Conexao& conexao)
{
    db::Transacao transacao(conexao);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT COALESCE(MAX(COD_GRUPO), 0) + 1 FROM GRUPO_USUARIO"));
    consulta.executa();
    consulta.proximo();
    return consulta.valor(0).toInt();
}
}  // namespace

CadastroGrupoTeste::CadastroGrupoTeste(db::Conexao& conexao, Interacao& interacao, VerificaAcesso acesso, bool abre)
    : TfrmCadNovo(interacao, std::move(acesso))
{
    auto* dados = new db::DataSet(conexao, this);
    dados->defineTabelaAtualizacao(QStringLiteral("GRUPO_USUARIO"), {QStringLiteral("COD_GRUPO")});
    // The connection is captured by reference and used each time a record is added, so it must
    // outlive the DataSet.
    dados->aoNovoRegistro = [&conexao](db::DataSet& d) {
        d.defineValor(QStringLiteral("COD_GRUPO"), proximoCodigo(conexao));
        d.defineValor(QStringLiteral("SUPER_GRUPO"), QStringLiteral("N"));
    };
    defineDSPadrao(*dados);
    defineColunas({{QStringLiteral("COD_GRUPO"), QStringLiteral("Código")},
                   {QStringLiteral("NOME_GRUPO"), QStringLiteral("Grupo")},
                   {QStringLiteral("SUPER_GRUPO"), QStringLiteral("Super Grupo")}});
    defineConsulta({QStringLiteral("SELECT * FROM GRUPO_USUARIO"), {}, QStringLiteral("COD_GRUPO")});

    auto* nome = new QLineEdit(paginaManutencao());
    nome->setObjectName(QStringLiteral("edtNome"));
    ui::emMaiusculas(nome);
    auto* super = new QComboBox(paginaManutencao());
    super->setObjectName(QStringLiteral("cbSuper"));
    // The combo shows "SIM"/"NÃO" while the column receives the item data "S"/"N".
    super->addItem(QStringLiteral("SIM"), QStringLiteral("S"));
    super->addItem(QStringLiteral("NÃO"), QStringLiteral("N"));
    auto* layout = new QVBoxLayout(paginaManutencao());
    layout->addWidget(nome);
    layout->addWidget(super);
    vinculo().liga(nome, QStringLiteral("NOME_GRUPO"));
    vinculo().liga(super, QStringLiteral("SUPER_GRUPO"));
    // With abre false the caller can prepare things before the first query runs.
    if (abre)
        Filtrar();
}

}  // namespace tarvo::teste
