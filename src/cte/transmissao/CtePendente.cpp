/*
 * Places the pending folder beside the authorized one by cleaning "<authorized>/../Pendentes",
 * creates it on every call, and names a key's file inside it.
 */
#include "cte/transmissao/CtePendente.h"

#include "engine/config/Armazenamento.h"
#include "shell/Contexto.h"

#include <QDir>

namespace tarvo::cte {

QString PastaCtePendentes()
{
    const QString pasta = QDir::cleanPath(contexto().vPastaCTeAutorizadas + QStringLiteral("/../Pendentes"));
    QDir().mkpath(pasta);
    return pasta;
}

QString ArquivoCtePendente(const QString& chave)
{
    return QDir(PastaCtePendentes()).filePath(NomeArquivoCTe(chave.trimmed()));
}

}  // namespace tarvo::cte
