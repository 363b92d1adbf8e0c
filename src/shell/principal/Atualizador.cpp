/*
 * Launches the updater program kept beside the application as an independent process that outlives
 * this one.
 */
#include "shell/principal/Atualizador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tarvo {

bool IniciaAtualizador(const QString& pastaAplicacao)
{
    const QString programa = QDir(pastaAplicacao).filePath(QStringLiteral("Dovovovized_Uridezov.exe"));
    // A folder with that name also fails this test.
    if (!QFileInfo(programa).isFile())
        return false;
    return QProcess::startDetached(programa, {}, pastaAplicacao);
}

}  // namespace tarvo
