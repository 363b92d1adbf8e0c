#pragma once

#include <QMap>
#include <QString>

namespace tarvo::backup {

// The row count of each table, read from the backup's verbose lines: "writing data for table X"
// then "N records written" every 10,000 rows and once more with the total.
class ContagensBackup {
public:
    void linha(const QString& texto);
    const QMap<QString, qint64>& contagens() const { return m_contagens; }

private:
    QMap<QString, qint64> m_contagens;
    QString m_tabela;
};

}  // namespace tarvo::backup
