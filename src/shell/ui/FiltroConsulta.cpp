/*
 * Builds the statement of a filterable query and opens it, with the typed text passed only as a
 * pattern for :FILTRO.
 */
#include "shell/ui/FiltroConsulta.h"

#include "db/DataSet.h"

#include <QStringList>

namespace tarvo::ui {

// Example: select "SELECT * FROM T", fixed condition "A=1 OR B=2", expression "NOME" and order
// "NOME" give "SELECT * FROM T WHERE (A=1 OR B=2) AND CAST(NOME ...) LIKE CAST(:FILTRO ...) ORDER
// BY NOME". The parentheses keep an OR in the fixed condition from escaping the AND.
QString ConsultaFiltravel::sql(const QString& expressaoFiltro) const
{
    QStringList condicoes;
    if (!condicaoFixa.isEmpty())
        condicoes << QLatin1Char('(') + condicaoFixa + QLatin1Char(')');
    if (!expressaoFiltro.isEmpty())
        condicoes << QStringLiteral(
                         "CAST(%1 AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UNICODE_CI_AI "
                         "LIKE CAST(:FILTRO AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UNICODE_CI_AI")
                         .arg(expressaoFiltro);
    QString texto = select;
    if (!condicoes.isEmpty())
        texto += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    if (!ordem.isEmpty())
        texto += QStringLiteral(" ORDER BY ") + ordem;
    return texto;
}

QString padraoFiltro(const QString& texto)
{
    // "ab" gives "%ab%", so the text may sit anywhere in the value. An empty text gives "%" alone,
    // which matches any text.
    return texto.isEmpty() ? QStringLiteral("%") : QLatin1Char('%') + texto + QLatin1Char('%');
}

void aplicaFiltro(db::DataSet& dados, const ConsultaFiltravel& consulta, const QString& expressao, const QString& texto)
{
    // The statement is set first, then its parameter, and only then is the data set opened.
    dados.defineSql(consulta.sql(expressao));
    dados.defineParametro(QStringLiteral("FILTRO"), padraoFiltro(texto));
    dados.abre();
}

}  // namespace tarvo::ui
