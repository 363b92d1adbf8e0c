/*
 * Rewrites a statement's ":name" parameters as "?" positions in one left-to-right scan, copying
 * quoted text and comments through unchanged. For an EXECUTE BLOCK it also watches whole words and
 * the parenthesis depth, so that once the block's AS is seen at depth zero no more parameters are
 * taken.
 */
#include "db/ParametrosNomeados.h"

#include <QRegularExpression>

namespace tarvo::db {

namespace {
bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Where the name that begins at `i` ends.
qsizetype fimDoNome(const QString& sql, qsizetype i)
{
    while (i < sql.size() && caractereDeNome(sql[i]))
        ++i;
    return i;
}

bool blocoExecutavel(const QString& sql)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*EXECUTE\\s+BLOCK\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return inicio.match(sql).hasMatch();
}
}  // namespace

ComandoPosicional converteParametrosNomeados(const QString& sql)
{
    ComandoPosicional resultado;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // In an EXECUTE BLOCK only the header takes parameters; ":name" in the body after its
    // AS is a variable of the block.
    const bool bloco = blocoExecutavel(sql);
    bool corpo = false;
    int profundidade = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // An unclosed quote copies the rest of the text. A doubled quote such as 'it''s'
            // closes at the first inner quote and reopens at the next, so the text still comes out
            // unchanged.
            const qsizetype fim = sql.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            resultado.sql += sql.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype ate = fim < 0 ? n : fim;
            resultado.sql += sql.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            resultado.sql += sql.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char(':') && !corpo && i + 1 < n && caractereDeNome(sql[i + 1])) {
            const qsizetype fim = fimDoNome(sql, i + 1);
            // Names are upper-cased, so :Id and :ID name the same parameter; a ':' not followed by
            // a name character, as in "::", is copied as it is.
            resultado.nomes << sql.mid(i + 1, fim - i - 1).toUpper();
            resultado.sql += QLatin1Char('?');
            i = fim;
        } else if (bloco && !corpo && caractereDeNome(c) && (i == 0 || !caractereDeNome(sql[i - 1]))) {
            const qsizetype fim = fimDoNome(sql, i);
            const QString palavra = sql.mid(i, fim - i);
            // Example: "EXECUTE BLOCK (p INTEGER = :id) AS DECLARE v INTEGER; BEGIN v = :p; END"
            // becomes "EXECUTE BLOCK (p INTEGER = ?) AS ..." with ":p" left in the body and ID as
            // the single name.
            corpo = profundidade == 0 && palavra.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0;
            resultado.sql += palavra;
            i = fim;
        } else {
            if (c == QLatin1Char('('))
                ++profundidade;
            else if (c == QLatin1Char(')'))
                --profundidade;
            resultado.sql += c;
            ++i;
        }
    }
    return resultado;
}

}  // namespace tarvo::db
