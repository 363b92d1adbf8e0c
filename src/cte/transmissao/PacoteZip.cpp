/*
 * Writes the listed files into a ZIP archive with libzip and returns the error text, or an empty
 * string on success.
 */
#include "cte/transmissao/PacoteZip.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace tarvo::cte {

QString compactaArquivos(const QString& zip, const QStringList& arquivos)
{
    int erro = 0;
    zip_t* pacote = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE, &erro);
    if (!pacote) {
        zip_error_t detalhe;
        zip_error_init_with_code(&detalhe, erro);
        const QString texto = QString::fromLocal8Bit(zip_error_strerror(&detalhe));
        zip_error_fini(&detalhe);
        return QStringLiteral("Erro ao criar o arquivo %1: %2").arg(zip, texto);
    }
    for (const QString& arquivo : arquivos) {
        zip_source_t* fonte = zip_source_file(pacote, QFile::encodeName(arquivo).constData(), 0, -1);
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        const zip_int64_t indice =
            fonte ? zip_file_add(pacote, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (indice < 0) {
            // A source that zip_file_add rejected still belongs to the caller and must be freed
            // here. On success the archive owns it.
            if (fonte)
                zip_source_free(fonte);
            const QString texto = QString::fromLocal8Bit(zip_strerror(pacote));
            // Discarding drops every pending addition, so the archive on disk is neither created
            // nor changed.
            zip_discard(pacote);
            return QStringLiteral("Erro ao compactar %1: %2").arg(arquivo, texto);
        }
        // Deflate is requested per entry. The data is only read and compressed inside zip_close.
        zip_set_file_compression(pacote, zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(pacote) != 0) {
        const QString texto = QString::fromLocal8Bit(zip_strerror(pacote));
        zip_discard(pacote);
        return QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(zip, texto);
    }
    return {};
}

}  // namespace tarvo::cte
