/*
 * Picks the application home from the option, then TARVO_HOME, then the user's data folder.
 */
#include "shell/PastaAplicacao.h"

#include <QDir>
#include <QStandardPaths>

namespace tarvo {

QString resolvePastaAplicacao(const QString& opcaoHome)
{
    QString pasta = opcaoHome;
    if (pasta.isEmpty())
        pasta = qEnvironmentVariable("TARVO_HOME");
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvo");
    // A relative choice is made absolute against the current directory.
    return QDir(pasta).absolutePath();
}

}  // namespace tarvo
