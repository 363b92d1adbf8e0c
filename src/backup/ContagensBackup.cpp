/*
 * Tracks the table named by the latest "writing data for table" line and keeps, for each table,
 * the last record count seen after it, so the final total replaces the periodic counts.
 */
#include "backup/ContagensBackup.h"

#include <QRegularExpression>

namespace tarvo::backup {

void ContagensBackup::linha(const QString& texto)
{
    static const QRegularExpression tabela(QStringLiteral("writing data for table (\\S+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression registros(QStringLiteral("(\\d+) records written"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch t = tabela.match(texto); t.hasMatch()) {
        m_tabela = t.captured(1);
        m_contagens[m_tabela] = 0;
    } else if (const QRegularExpressionMatch r = registros.match(texto); r.hasMatch() && !m_tabela.isEmpty()) {
        m_contagens[m_tabela] = r.captured(1).toLongLong();
    }
}

}  // namespace tarvo::backup
