/*
 * Writes XML documents to disk and builds the file names of CT-e, event and inutilização files.
 * Gravar picks the folder, normalizes the content and writes through QSaveFile, turning every
 * failure into an EFiscException.
 */
#include "engine/config/Armazenamento.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/comum/Texto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo {

bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, const QString& pathSalvar)
{
    const QFileInfo info(nomeArquivo);
    if (info.fileName().trimmed().isEmpty())
        throw EFiscException(QStringLiteral("Nome de arquivo não informado"));
    // A name that contains a path keeps its own folder and ignores both folder arguments. A bare
    // name goes to pasta, or to pathSalvar when pasta is blank; "a/x.xml" is written into "a/".
    QString destino = nomeArquivo.contains(u'/') || nomeArquivo.contains(QDir::separator())
                          ? info.path()
                          : (pasta.trimmed().isEmpty() ? pathSalvar : pasta);
    destino = QDir::cleanPath(destino) + u'/';
    QString texto = conteudo;
    texto.remove(QStringLiteral("<-><->"));
    // A declaration is added only when the trimmed text does not already start with one, in any
    // letter case.
    if (!texto.trimmed().startsWith(QStringLiteral("<?xml"), Qt::CaseInsensitive))
        texto.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QString caminho = destino + info.fileName();
    QString erro;
    if (!QDir().mkpath(destino)) {
        erro = QStringLiteral("Não foi possível criar a pasta ") + destino;
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place.
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto.toUtf8()) < 0 || !arquivo.commit())
            erro = arquivo.errorString();
    }
    if (!erro.isEmpty())
        throw EFiscException(QStringLiteral("Erro ao salvar.") + u' ' + erro);
    // Every failure throws, so the result is always true.
    return true;
}

QString NomeArquivoCTe(const QString& chave)
{
    return chave + QStringLiteral("-cte.xml");
}

QString NomeArquivoEvento(const QString& idEvento, const QString& sufixoModelo)
{
    // Only the digits of the event id are kept in the name.
    return texto::soDigitos(idEvento) + QStringLiteral("-procEvento") + sufixoModelo + QStringLiteral(".xml");
}

QString NomeArquivoInutilizacao(const QString& id)
{
    return texto::soDigitos(id) + QStringLiteral("-procInutCTe.xml");
}

}  // namespace tarvo
