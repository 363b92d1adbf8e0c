#include "cte/cartacorrecao/ui/ConsultasCatalogoCorrecao.h"

#include "cte/cartacorrecao/CatalogoCorrecao.h"
#include "db/DataSet.h"
#include "shell/ui/GradeConsulta.h"

namespace tarvo::cte {

void TfrmConsCatalogo::defineConsultaCatalogo(const ui::ConsultaFiltravel& consulta)
{
    m_consulta = consulta;
    defineConsulta(consulta);
}

void TfrmConsCatalogo::Filtrar()
{
    ui::ConsultaFiltravel consulta = m_consulta;
    if (const ui::ColunaGrade* coluna = grade->colunaBusca())
        consulta.ordem = coluna->expressao();
    defineConsulta(consulta);
    TfrmConsNovos::Filtrar();
}

TfrmConsGrupoCorrecao::TfrmConsGrupoCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : TfrmConsCatalogo(conexao, interacao, parent)
{
    setObjectName(QStringLiteral("frmConsGrupoCorrecao"));
    setWindowTitle(QStringLiteral("Carta de Correção - Consulta de Grupo"));
    setToolTip(QStringLiteral("Duplo Clique para Selecionar"));
    defineColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo "), QStringLiteral("UPPER(GRUPO)")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição "), QStringLiteral("UPPER(DESCRICAO)")}});
    defineConsultaCatalogo(
        {CatalogoCorrecao::selectGrupos(), QStringLiteral("MODULO = 'CTE'"), QStringLiteral("GRUPO")});
    abreSemFiltro();
}

TfrmConsCampoCorrecao::TfrmConsCampoCorrecao(db::Conexao& conexao, Interacao& interacao, const QString& grupo,
                                             QWidget* parent)
    : TfrmConsCatalogo(conexao, interacao, parent)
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
    defineConsultaCatalogo({CatalogoCorrecao::selectCampos(), condicao, QStringLiteral("G.GRUPO, C.CAMPO")});
    abreSemFiltro();
}

}  // namespace tarvo::cte
