#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::db {

// Statement text with ":name" parameters turned into "?" positions, and the name of each
// position. String literals, quoted identifiers and comments are left alone.
struct ComandoPosicional {
    QString sql;
    QStringList nomes;  // upper case, one per "?" in order; a name may repeat
};

ComandoPosicional converteParametrosNomeados(const QString& sql);

}  // namespace tarvo::db
