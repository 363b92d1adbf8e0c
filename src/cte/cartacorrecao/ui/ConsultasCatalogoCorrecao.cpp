/*
 * Builds the two look-up definitions used to pick a correction group and a correction field. The
 * group look-up is fixed and built once. The field look-up is rebuilt on each call so it can carry
 * an optional group filter, bound as a parameter.
 */
#include "cte/cartacorrecao/ui/ConsultasCatalogoCorrecao.h"

#include "cte/cartacorrecao/CatalogoCorrecao.h"

namespace tarvo::ui::consultas {

const DefinicaoConsulta& gruposCorrecao()
{
    // This is a function-local static, so it is built on the first call and the returned reference
    // stays valid for every later caller.
    static const DefinicaoConsulta definicao{
        .objeto = QStringLiteral("frmConsGrupoCorrecao"),
        .titulo = QStringLiteral("Carta de Correção - Consulta de Grupo"),
        .dica = QStringLiteral("Duplo Clique para Selecionar"),
        .colunas = {{QStringLiteral("GRUPO"), QStringLiteral("Grupo "), QStringLiteral("UPPER(GRUPO)")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição "), QStringLiteral("UPPER(DESCRICAO)")}},
        .consulta = {cte::CatalogoCorrecao::selectGrupos(), QStringLiteral("MODULO = 'CTE'"), QStringLiteral("GRUPO")},
        .ordemDaBusca = true,
    };
    return definicao;
}

DefinicaoConsulta camposCorrecao(const QString& grupo)
{
    // This is built anew on each call, because its fixed condition and parameters depend on grupo.
    DefinicaoConsulta definicao{
        .objeto = QStringLiteral("frmConsCampoCorrecao"),
        .titulo = QStringLiteral("Carta de Correção - Consulta de Campo"),
        .dica = QStringLiteral("Duplo Clique para Selecionar"),
        .colunas = {{QStringLiteral("CAMPO"), QStringLiteral("Campo "), QStringLiteral("UPPER(C.CAMPO)")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao "), QStringLiteral("UPPER(C.DESCRICAO)")},
                    {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), QStringLiteral("UPPER(G.GRUPO)")}},
        .consulta = {cte::CatalogoCorrecao::selectCampos(), QStringLiteral("C.ATIVO = 'S'"),
                     QStringLiteral("G.GRUPO, C.CAMPO")},
        .ordemDaBusca = true,
    };
    // For example, a non-empty grupo turns the condition into C.ATIVO = 'S' AND G.GRUPO = :GRUPO,
    // with GRUPO bound to it. An empty grupo keeps only the active fields of every group.
    if (!grupo.isEmpty()) {
        definicao.consulta.condicaoFixa += QStringLiteral(" AND G.GRUPO = :GRUPO");
        definicao.parametros.insert(QStringLiteral("GRUPO"), grupo);
    }
    return definicao;
}

}  // namespace tarvo::ui::consultas
