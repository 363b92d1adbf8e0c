#include "db/ParametrosNomeados.h"

namespace tarvo::db {

namespace {
bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
}  // namespace

ComandoPosicional converteParametrosNomeados(const QString& sql)
{
    ComandoPosicional resultado;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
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
        } else if (c == QLatin1Char(':') && i + 1 < n && caractereDeNome(sql[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < n && caractereDeNome(sql[fim]))
                ++fim;
            resultado.nomes << sql.mid(i + 1, fim - i - 1).toUpper();
            resultado.sql += QLatin1Char('?');
            i = fim;
        } else {
            resultado.sql += c;
            ++i;
        }
    }
    return resultado;
}

}  // namespace tarvo::db
