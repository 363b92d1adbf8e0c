/*
 * Builds the year-folder path of a key's authorized file and looks for it in the current year,
 * then in the previous year.
 */
#include "cte/transmissao/ArquivoAutorizadoCte.h"

#include "engine/config/Armazenamento.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

QString ArquivoAutorizadoCte::noAno(const QString& pastaAutorizadas, const QString& chave, int ano)
{
    return QDir(QDir(pastaAutorizadas).filePath(QString::number(ano))).filePath(NomeArquivoCTe(chave.trimmed()));
}

// On a miss, caminho stays empty and ultimoProcurado holds the previous year's path; a hit in the
// current year never tries the previous year.
ArquivoAutorizadoCte ArquivoAutorizadoCte::localiza(const QString& pastaAutorizadas, const QString& chave, int anoAtual)
{
    ArquivoAutorizadoCte busca;
    for (const int ano : {anoAtual, anoAtual - 1}) {
        busca.ultimoProcurado = noAno(pastaAutorizadas, chave, ano);
        if (QFile::exists(busca.ultimoProcurado)) {
            busca.caminho = busca.ultimoProcurado;
            break;
        }
    }
    return busca;
}

}  // namespace tarvo::cte
