/*
 * Checks that a table and column pair exists in the Firebird catalogue (RDB$RELATION_FIELDS).
 * Found pairs are remembered, so each one is queried only once; exigeColuna turns a miss into an
 * ErroBanco.
 */
#include "db/CatalogoBanco.h"

#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"

#include <QRegularExpression>

namespace tarvo::db {

namespace {
bool nomeSimples(const QString& nome)
{
    // Accepts only plain identifiers of 1 to 63 characters that start with a letter or underscore;
    // any other name returns false without a query.
    static const QRegularExpression formato(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]{0,62}$"));
    return formato.match(nome).hasMatch();
}
}  // namespace

bool CatalogoBanco::existeColuna(const QString& tabela, const QString& coluna)
{
    // Both names are trimmed and upper-cased before the lookup, so " cte " and "numero" give the
    // key "CTE.NUMERO".
    const QString t = tabela.trimmed().toUpper();
    const QString c = coluna.trimmed().toUpper();
    if (!nomeSimples(t) || !nomeSimples(c))
        return false;
    const QString chave = t + QLatin1Char('.') + c;
    if (m_conhecidas.contains(chave))
        return true;
    Transacao transacao(m_conexao);
    transacao.inicia();
    Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :t AND RDB$FIELD_NAME = :c"));
    consulta.defineParametro(QStringLiteral("t"), t);
    consulta.defineParametro(QStringLiteral("c"), c);
    consulta.executa();
    const bool existe = consulta.proximo();
    consulta.fecha();
    transacao.commit();
    // Only hits are cached, so a column added later is still found by a fresh query.
    if (existe)
        m_conhecidas.insert(chave);
    return existe;
}

QString CatalogoBanco::exigeColuna(const QString& tabela, const QString& coluna)
{
    if (!existeColuna(tabela, coluna))
        throw ErroBanco(QStringLiteral("Campo desconhecido: %1.%2").arg(tabela, coluna));
    return coluna.trimmed().toUpper();
}

}  // namespace tarvo::db
