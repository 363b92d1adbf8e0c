/*
 * Wraps libzip behind a small class that throws std::runtime_error. The constructor opens the
 * archive in one of three modes. Added files are read only when fecha() writes the archive, so
 * they must still exist until then. If fecha() is never reached, the destructor discards every
 * change. Reading goes through entradas() and extrai(), which streams one entry to a file and
 * reports a damaged entry from the read error.
 */
#include "backup/ArquivoZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace tarvo::backup {

ArquivoZip::ArquivoZip(const QString& caminho, Modo modo) : m_caminho(caminho)
{
    // Cria truncates any existing archive. Acrescenta opens an existing one or creates it. Le
    // opens read-only with ZIP_CHECKCONS, so a structurally inconsistent archive is refused at
    // open.
    const int opcoes = modo == Modo::Cria         ? ZIP_CREATE | ZIP_TRUNCATE
                       : modo == Modo::Acrescenta ? ZIP_CREATE
                                                  : ZIP_RDONLY | ZIP_CHECKCONS;
    int erro = 0;
    m_zip = zip_open(QFile::encodeName(caminho).constData(), opcoes, &erro);
    if (!m_zip) {
        zip_error_t detalhe;
        // The open error comes back as a bare code, with no archive to ask, so a zip_error_t is
        // built from it just to get its text.
        zip_error_init_with_code(&detalhe, erro);
        const QString texto = QString::fromUtf8(zip_error_strerror(&detalhe));
        zip_error_fini(&detalhe);
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo compactado %1: %2")
                                     .arg(QDir::toNativeSeparators(caminho), texto)
                                     .toStdString());
    }
}

ArquivoZip::~ArquivoZip()
{
    // Without a prior fecha() this throws away everything added, so nothing is written to disk.
    if (m_zip)
        zip_discard(m_zip);
}

void ArquivoZip::falha(const QString& acao) const
{
    // zip_strerror reports the archive's last error, so this must be called right after the
    // failing libzip call.
    throw std::runtime_error(QStringLiteral("%1 (%2): %3")
                                 .arg(acao, QDir::toNativeSeparators(m_caminho), QString::fromUtf8(zip_strerror(m_zip)))
                                 .toStdString());
}

void ArquivoZip::adicionaArquivo(const QString& arquivo, const QString& nome)
{
    // Offset 0 and length -1 take the whole file.
    zip_source_t* fonte = zip_source_file(m_zip, QFile::encodeName(arquivo).constData(), 0, -1);
    if (!fonte)
        falha(QStringLiteral("Não foi possível ler %1").arg(QDir::toNativeSeparators(arquivo)));
    const zip_int64_t indice =
        zip_file_add(m_zip, nome.toUtf8().constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        // libzip takes ownership of the source only when the add succeeds. On failure it must be
        // freed here.
        zip_source_free(fonte);
        falha(QStringLiteral("Não foi possível compactar %1").arg(QDir::toNativeSeparators(arquivo)));
    }
    // Level 0 is libzip's default deflate level. A failure here is not checked.
    zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 0);
}

void ArquivoZip::adicionaPasta(const QString& pasta, const QString& prefixo)
{
    const QDir raiz(pasta);
    QStringList arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next();
    // The sort gives a stable entry order whatever the filesystem returns. Hidden files are
    // included.
    arquivos.sort();
    for (const QString& arquivo : arquivos)
        adicionaArquivo(arquivo, prefixo + raiz.relativeFilePath(arquivo));
}

QStringList ArquivoZip::entradas() const
{
    QStringList nomes;
    const zip_int64_t total = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < total; ++i)
        nomes << QString::fromUtf8(zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0));
    return nomes;
}

void ArquivoZip::extrai(const QString& nome, const QString& destino) const
{
    zip_file_t* entrada = zip_fopen(m_zip, nome.toUtf8().constData(), 0);
    if (!entrada)
        falha(QStringLiteral("Não foi possível ler %1 do arquivo compactado").arg(nome));
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        zip_fclose(entrada);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(QDir::toNativeSeparators(destino), saida.errorString())
                                     .toStdString());
    }
    // The entry is copied in 1 MiB blocks, so large entries never sit whole in memory.
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    zip_int64_t lidos;
    while ((lidos = zip_fread(entrada, bloco.data(), static_cast<zip_uint64_t>(bloco.size()))) > 0) {
        // A short write, such as a full disk, closes the entry and throws. The partly written file
        // stays behind.
        if (saida.write(bloco.constData(), lidos) != lidos) {
            zip_fclose(entrada);
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                         .arg(QDir::toNativeSeparators(destino), saida.errorString())
                                         .toStdString());
        }
    }
    // zip_fread returns a negative value on error and 0 at the end, so only a negative last read
    // means the entry is damaged.
    const bool erro = lidos < 0;
    // A damaged entry shows itself on reading (wrong CRC or broken deflate data).
    const QString texto = erro ? QString::fromUtf8(zip_file_strerror(entrada)) : QString();
    zip_fclose(entrada);
    if (erro)
        throw std::runtime_error(QStringLiteral("O arquivo compactado %1 está danificado (%2): %3")
                                     .arg(QDir::toNativeSeparators(m_caminho), nome, texto)
                                     .toStdString());
}

void ArquivoZip::fecha()
{
    // On failure m_zip is kept, so the destructor still discards it. Only a successful close
    // clears it.
    if (zip_close(m_zip) < 0)
        falha(QStringLiteral("Não foi possível gravar o arquivo compactado"));
    m_zip = nullptr;
}

}  // namespace tarvo::backup
