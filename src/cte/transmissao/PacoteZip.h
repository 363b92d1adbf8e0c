#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::cte {

// Adds the files, by their names without folders and deflated, to the ZIP archive `zip` (an
// existing archive is opened and added to). The error in Portuguese, empty when all went in.
QString compactaArquivos(const QString& zip, const QStringList& arquivos);

}  // namespace tarvo::cte
