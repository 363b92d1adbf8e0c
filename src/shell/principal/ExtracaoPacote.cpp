/*
 * Extracts a ZIP with libzip in two passes: the first reads every entry name, refuses the whole
 * package if any would escape the target folder and normalises backslashes to slashes. The second
 * writes each entry under the folder in order and reports progress. An error ends extraction at
 * once, leaving the entries already written in place.
 */
#include "shell/principal/ExtracaoPacote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <zip.h>

#include <memory>
#include <vector>

namespace tarvo {

namespace {

// Deleters so that unique_ptr releases the archive and the open entry on every early return;
// zip_discard closes the archive without writing anything back.
struct FechaZip {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct FechaEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};

// Both separators count: the package may come from Windows.
bool SaiDaPasta(const QString& nome)
{
    // "C:x" and "c:\x" match the drive pattern; a name starting with "/" or "\" is absolute.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\')) ||
        unidade.match(nome).hasMatch())
        return true;
    static const QRegularExpression separador(QStringLiteral("[/\\\\]"));
    // Only a whole segment counts: "a\..\b" splits into "a", "..", "b" and is refused, while
    // "a..b" is accepted.
    return nome.split(separador).contains(QStringLiteral(".."));
}

QString ErroZip(zip_t* zip)
{
    return QString::fromLocal8Bit(zip_strerror(zip));
}

QString ExtraiEntrada(zip_t* zip, zip_uint64_t indice, const QString& destino)
{
    // After normalisation, a name ending in "/" is a folder entry: only the folder is made.
    if (destino.endsWith(QLatin1Char('/')))
        return QDir().mkpath(destino) ? QString() : QStringLiteral("Não foi possível criar a pasta %1").arg(destino);
    // Parent folders are created first, because entries may list a file before its folders or
    // never list them at all.
    if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
        return QStringLiteral("Não foi possível criar a pasta de %1").arg(destino);
    std::unique_ptr<zip_file_t, FechaEntrada> entrada(zip_fopen_index(zip, indice, 0));
    if (!entrada)
        return QStringLiteral("Não foi possível ler %1 do pacote: %2").arg(destino, ErroZip(zip));
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(destino, saida.errorString());
    // A 64 KiB stack buffer; the file is copied in blocks of at most that size.
    char bloco[65536];
    zip_int64_t lidos = 0;
    while ((lidos = zip_fread(entrada.get(), bloco, sizeof bloco)) > 0) {
        if (saida.write(bloco, lidos) != lidos)
            return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, saida.errorString());
    }
    // zip_fread returns a negative value on a read error and 0 at the end of the entry.
    if (lidos < 0)
        return QStringLiteral("Não foi possível ler %1 do pacote: %2")
            .arg(destino, QString::fromLocal8Bit(zip_file_strerror(entrada.get())));
    return saida.flush() ? QString()
                         : QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, saida.errorString());
}

}  // namespace

QString ExtraiPacote(const QString& arquivoZip, const QString& pasta,
                     const std::function<void(int n, int total)>& aoExtrair)
{
    int erro = 0;
    // ZIP_RDONLY opens the archive without allowing changes; on failure libzip leaves only an
    // error code in erro.
    std::unique_ptr<zip_t, FechaZip> zip(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &erro));
    if (!zip) {
        zip_error_t detalhe;
        // The bare code is wrapped in a zip_error_t just to get its text, then released.
        zip_error_init_with_code(&detalhe, erro);
        const QString texto = QString::fromLocal8Bit(zip_error_strerror(&detalhe));
        zip_error_fini(&detalhe);
        return QStringLiteral("Não foi possível abrir o pacote %1: %2").arg(arquivoZip, texto);
    }
    const zip_int64_t total = zip_get_num_entries(zip.get(), 0);
    std::vector<QString> nomes;
    // Nothing is written until every name has passed the check.
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(zip.get(), zip_uint64_t(i), 0));
        if (SaiDaPasta(nome))
            return QStringLiteral("O pacote foi recusado: o item \"%1\" seria gravado fora da pasta %2.")
                .arg(nome, pasta);
        nomes.push_back(QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    const QDir destino(pasta);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString erroEntrada = ExtraiEntrada(zip.get(), zip_uint64_t(i), destino.filePath(nomes[size_t(i)]));
        if (!erroEntrada.isEmpty())
            return erroEntrada;
        if (aoExtrair)
            aoExtrair(int(i + 1), int(total));
    }
    return {};
}

}  // namespace tarvo
