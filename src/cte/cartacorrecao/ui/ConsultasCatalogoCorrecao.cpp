#include "cte/cartacorrecao/ui/ConsultasCatalogoCorrecao.h"

#include "cte/cartacorrecao/CatalogoCorrecao.h"
#include "db/DataSet.h"

namespace tarvo::cte {

TfrmConsGrupoCorrecao::TfrmConsGrupoCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsGrupoCorrecao"));
    setWindowTitle(QStringLiteral("Carta de Correção - Consulta de Grupo"));
    setToolTip(QStringLiteral("Duplo Clique para Selecionar"));
    defineColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo "), QStringLiteral("UPPER(GRUPO)")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição "), QStringLiteral("UPPER(DESCRICAO)")}});
    defineConsulta({CatalogoCorrecao::selectGrupos(), QStringLiteral("MODULO = 'CTE'"), QStringLiteral("GRUPO")});
    abreSemFiltro();
}

TfrmConsCampoCorrecao::TfrmConsCampoCorrecao(db::Conexao& conexao, Interacao& interacao, const QString& grupo,
                                             QWidget* parent)
    : TfrmConsNovos(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsCampoCorrecao"));
    setWindowTitle(QStringLiteral("Carta de Correção - Consulta de Campo"));
    setToolTip(QStringLiteral("Duplo Clique para Selecionar"));
    defineColunas({{QStringLiteral("CAMPO"), QStringLiteral("Campo "), QStringLiteral("UPPER(C.CAMPO)")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao "), QStringLiteral("UPPER(C.DESCRICAO)")},
                   {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), QStringLiteral("UPPER(G.GRUPO)")}});
    QString condicao = QStringLiteral("C.ATIVO = 'S'");
    if (!grupo.isEmpty()) {
        condicao += QStringLiteral(" AND G.GRUPO = :GRUPO");
        dados().defineParametro(QStringLiteral("GRUPO"), grupo);
    }
    defineConsulta({CatalogoCorrecao::selectCampos(), condicao, QStringLiteral("G.GRUPO, C.CAMPO")});
    abreSemFiltro();
}

}  // namespace tarvo::cte
