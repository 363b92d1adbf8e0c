/*
 * Gives the unit-of-measure and trip-product registers their table settings and search statements.
 * Both searches come from one helper that appends a WHERE or ORDER BY to a base SELECT and puts
 * the operator's text only in bound parameters. A single lookup also returns a unit's description
 * by its code.
 */
#include "registers/UnidadesProdutos.h"

#include "db/Consulta.h"
#include "shell/DM.h"

namespace tarvo {

namespace {
// The code or the beginning of a text, after the base statement (which has no WHERE).
PesquisaSql pesquisaPorCodigoOuInicio(const QString& base, const QString& colunaCodigo, const QString& colunaTexto,
                                      bool porCodigo, const QString& texto)
{
    PesquisaSql p{base, {}};
    if (porCodigo) {
        // An empty code box lists every row in code order instead of matching nothing.
        if (texto.trimmed().isEmpty()) {
            p.sql += QStringLiteral(" ORDER BY ") + colunaCodigo;
        } else {
            p.sql += QStringLiteral(" WHERE ") + colunaCodigo + QStringLiteral(" = :COD");
            // CodigoDigitado gives NULL for text that is not a number, and "= NULL" matches no
            // row, so "abc" finds nothing.
            p.parametros[QStringLiteral("COD")] = CodigoDigitado(texto);
        }
    } else {
        // The text mode matches the beginning of the text: "KG" becomes "KG%". Empty text becomes
        // "%", which lists every row sorted by text.
        p.sql += QStringLiteral(" WHERE ") + colunaTexto +
                 QStringLiteral(" LIKE CAST(:TEXTO AS VARCHAR(100)) ORDER BY ") + colunaTexto;
        p.parametros[QStringLiteral("TEXTO")] = texto + QLatin1Char('%');
    }
    return p;
}
}  // namespace

CadastroUnidadeMedida::CadastroUnidadeMedida(TDM& dm)
    : CadastroSimples(dm, {QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("Digite a Unidade de Medida")})
{
}

PesquisaSql CadastroUnidadeMedida::pesquisa(ModoPesquisa modo, const QString& texto)
{
    return pesquisaPorCodigoOuInicio(QStringLiteral("SELECT * FROM UNIDADE_MEDIDA"), QStringLiteral("CODIGO"),
                                     QStringLiteral("DESCRICAO"), modo == ModoPesquisa::Codigo, texto);
}

std::optional<QString> CadastroUnidadeMedida::descricao(TDM& dm, int codigo)
{
    const QVariant valor =
        db::valorUnico(dm.Conec(), QStringLiteral("SELECT * FROM UNIDADE_MEDIDA WHERE CODIGO = :CODIGO"),
                       {{QStringLiteral("CODIGO"), codigo}}, QStringLiteral("DESCRICAO"));
    // An invalid QVariant is taken as no such unit. Any valid value, even an empty one, is
    // returned as text.
    if (!valor.isValid())
        return std::nullopt;
    return valor.toString();
}

CadastroViagemProduto::CadastroViagemProduto(TDM& dm)
    : CadastroSimples(dm, {QStringLiteral("VIAGEM_PRODUTO"), QStringLiteral("COD_PRO"), QStringLiteral("COD_PRO"),
                           QStringLiteral("Digite o nome do Produto")})
{
}

PesquisaSql CadastroViagemProduto::pesquisa(ModoPesquisa modo, const QString& texto)
{
    return pesquisaPorCodigoOuInicio(
        QStringLiteral("SELECT AA.*, (SELECT DESCRICAO FROM UNIDADE_MEDIDA UM WHERE UM.CODIGO = AA.UNIDADE_MED) "
                       "UN_MEDIDA FROM VIAGEM_PRODUTO AA"),
        QStringLiteral("COD_PRO"), QStringLiteral("NOME_PRO"), modo == ModoPesquisa::Codigo, texto);
}

}  // namespace tarvo
