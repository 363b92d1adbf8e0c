/*
 * Builds the path of a file in a year's sub-folder, and looks for it first in the current year's
 * folder, then in the previous year's.
 */
#include "dfe/ArquivoAutorizado.h"

#include <QDir>
#include <QFile>

namespace tarvo::dfe {

QString ArquivoAutorizado::noAno(const QString& pastaAutorizadas, const QString& nomeArquivo, int ano)
{
    return QDir(QDir(pastaAutorizadas).filePath(QString::number(ano))).filePath(nomeArquivo);
}

ArquivoAutorizado ArquivoAutorizado::localiza(const QString& pastaAutorizadas, const QString& nomeArquivo, int anoAtual)
{
    ArquivoAutorizado busca;
    for (const int ano : {anoAtual, anoAtual - 1}) {
        // When neither file exists, ultimoProcurado keeps the previous year's path.
        busca.ultimoProcurado = noAno(pastaAutorizadas, nomeArquivo, ano);
        if (QFile::exists(busca.ultimoProcurado)) {
            busca.caminho = busca.ultimoProcurado;
            break;
        }
    }
    return busca;
}

}  // namespace tarvo::dfe
