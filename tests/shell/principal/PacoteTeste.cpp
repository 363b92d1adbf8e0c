/*
 * Helpers shared by the download tests. CriaZip builds zip archives with libzip, and LeArquivo
 * reads a whole file. ServidorDownload starts the Python HTTPS server over a temporary folder and
 * builds URLs into it.
 */
#include "PacoteTeste.h"

#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace tarvo::teste {

// The archive is created or truncated. Names ending in '/' become folder entries, and every other
// name becomes a file from its bytes. The ASSERT macros end only this helper on failure, not the
// calling test.
void CriaZip(const QString& arquivo, const QList<QPair<QString, QByteArray>>& entradas)
{
    int erro = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(zip, nullptr);
    for (const auto& [nome, dados] : entradas) {
        const QByteArray nomeUtf8 = nome.toUtf8();
        if (nome.endsWith(QLatin1Char('/'))) {
            ASSERT_GE(zip_dir_add(zip, nomeUtf8.constData(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip copies the data when the archive is closed: keep them alive until then.
        zip_source_t* fonte = zip_source_buffer(zip, dados.constData(), zip_uint64_t(dados.size()), 0);
        // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry instead of failing.
        ASSERT_GE(zip_file_add(zip, nomeUtf8.constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// A file that cannot be opened yields an empty array, the same as an empty file.
QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The server script receives the PKI folder, the folder to serve and, when asked, --somente-tls13.
// It is given m_pasta.path(), so m_pasta must already be constructed when m_servidor is
// initialised.
ServidorDownload::ServidorDownload(bool somenteTls13)
    : m_servidor(QStringList{QDir(pastaFontes()).filePath(QStringLiteral("tests/shell/principal/servidor_download.py")),
                             pastaPki(), m_pasta.path()} +
                 (somenteTls13 ? QStringList{QStringLiteral("--somente-tls13")} : QStringList{}))
{
}

QString ServidorDownload::url(const QString& nome, int pausaMs) const
{
    return QStringLiteral("https://localhost:%1/%2%3")
        .arg(m_servidor.porta())
        .arg(pausaMs ? QStringLiteral("pausa/%1/").arg(pausaMs) : QString(), nome);
}

}  // namespace tarvo::teste
