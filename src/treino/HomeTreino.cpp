/*
 * Derives every path of a training home from the application folder, made absolute, under its
 * Treinamento subfolder. A home counts as a training one exactly when the treinamento.ini marker
 * exists there.
 */
#include "treino/HomeTreino.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvo::treino {

QString AvisoTreinamento()
{
    return QStringLiteral("TREINAMENTO – SEM VALOR FISCAL");
}

QString PastaTreinoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvo-treino");
}

bool EhHomeTreino(const QString& pastaAplicacao)
{
    return QFileInfo::exists(PastasTreino(pastaAplicacao).marca);
}

// Relative arguments resolve against the current directory once, here, so all four paths share one
// absolute base.
PastasTreino::PastasTreino(const QString& pastaAplicacao) : home(QDir(pastaAplicacao).absolutePath())
{
    const QDir treino(QDir(home).filePath(QStringLiteral("Treinamento")));
    marca = treino.filePath(QStringLiteral("treinamento.ini"));
    pki = treino.filePath(QStringLiteral("pki"));
    simulador = treino.filePath(QStringLiteral("simulador"));
    usuario = treino.filePath(QStringLiteral("usuario"));
}

}  // namespace tarvo::treino
