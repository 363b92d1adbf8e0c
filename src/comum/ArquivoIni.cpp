/*
 * Reads and edits INI files as plain lists of lines. Every public call loads the whole file again
 * through carrega, finds the first section whose header matches with localizaSecao, and scans only
 * the lines up to the next header. A write changes or inserts one line and rewrites the whole file
 * through salva, so comments, blank lines and other keys keep their place and text. Nothing is
 * cached between calls, so each read sees the file as it is on disk.
 */
#include "comum/ArquivoIni.h"

#include "comum/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace tarvo {

namespace {

// A trimmed line starting with '[' and holding a ']' is a header, and the name is the trimmed text
// between them: "  [ Geral ] x" gives "Geral". A line with '[' but no ']' is treated as an
// ordinary line.
bool ehSecao(const QString& linha, QString* nome = nullptr)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    if (nome)
        *nome = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

// A line counts as a key only if it has an '=' and does not start with ';' once trimmed. The name
// before the first '=' is compared without case, so "Porta = 80" matches "PORTA" and yields the
// value "80".
bool ehChave(const QString& linha, const QString& chave, QString* valor = nullptr)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0 || linha.trimmed().startsWith(QLatin1Char(';')))
        return false;
    if (linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) != 0)
        return false;
    if (valor)
        *valor = linha.mid(igual + 1).trimmed();
    return true;
}

// Strips only a matching pair of quotes: "'abc'" gives abc, but "'abc\"" is returned as it is. A
// single quote character stays because the size must be at least 2.
QString semAspas(const QString& valor)
{
    if (valor.size() >= 2 && ((valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"'))) ||
                              (valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\'')))))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

// Lines [inicio, fim) of the section, inicio being its header; {-1, -1} when absent.
std::pair<qsizetype, qsizetype> localizaSecao(const QStringList& linhas, const QString& secao)
{
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString nome;
        if (!ehSecao(linhas[i], &nome) || nome.compare(secao, Qt::CaseInsensitive) != 0)
            continue;
        // The section runs until the next header or the end of the file, so trailing blank lines
        // and comments belong to it.
        qsizetype fim = i + 1;
        while (fim < linhas.size() && !ehSecao(linhas[fim]))
            ++fim;
        return {i, fim};
    }
    return {-1, -1};
}

}  // namespace

ArquivoIni::ArquivoIni(QString caminho) : m_caminho(std::move(caminho)) {}

QStringList ArquivoIni::carrega() const
{
    QFile arquivo(m_caminho);
    // A missing or unreadable file reads as an empty list, so a key that cannot be read falls back
    // to its default.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QString texto = deUtf8OuWindows1252(arquivo.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // The final line ending would otherwise leave an empty last line, and each save would then add
    // one more blank line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void ArquivoIni::salva(const QStringList& linhas) const
{
    // Creates the parent folder first, so the first write to a new path does not fail.
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(m_caminho, arquivo.errorString())
                                     .toStdString());
    // Every line, including the last one, ends in CR LF.
    arquivo.write(paraWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!arquivo.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(m_caminho, arquivo.errorString())
                                     .toStdString());
}

QString ArquivoIni::le(const QString& secao, const QString& chave, const QString& padrao) const
{
    const QStringList linhas = carrega();
    const auto [inicio, fim] = localizaSecao(linhas, secao);
    // When inicio is -1, the condition inicio >= 0 stops the loop before it reads anything.
    for (qsizetype i = inicio + 1; inicio >= 0 && i < fim; ++i) {
        QString valor;
        if (ehChave(linhas[i], chave, &valor))
            return semAspas(valor);
    }
    return padrao;
}

bool ArquivoIni::temChave(const QString& secao, const QString& chave) const
{
    const QStringList linhas = carrega();
    const auto [inicio, fim] = localizaSecao(linhas, secao);
    for (qsizetype i = inicio + 1; inicio >= 0 && i < fim; ++i)
        if (ehChave(linhas[i], chave))
            return true;
    return false;
}

QStringList ArquivoIni::chaves(const QString& secao) const
{
    const QStringList linhas = carrega();
    const auto [inicio, fim] = localizaSecao(linhas, secao);
    QStringList resultado;
    // Lines with nothing before '=' are left out, because igual must be greater than 0.
    for (qsizetype i = inicio + 1; inicio >= 0 && i < fim; ++i) {
        const qsizetype igual = linhas[i].indexOf(QLatin1Char('='));
        if (igual > 0 && !linhas[i].trimmed().startsWith(QLatin1Char(';')))
            resultado << linhas[i].left(igual).trimmed();
    }
    return resultado;
}

void ArquivoIni::grava(const QString& secao, const QString& chave, const QString& valor)
{
    QStringList linhas = carrega();
    auto [inicio, fim] = localizaSecao(linhas, secao);
    // A missing section is appended at the end of the file together with the key.
    if (inicio < 0) {
        linhas << QLatin1Char('[') + secao + QLatin1Char(']') << chave + QLatin1Char('=') + valor;
        salva(linhas);
        return;
    }
    for (qsizetype i = inicio + 1; i < fim; ++i) {
        if (ehChave(linhas[i], chave)) {
            // Keeps the key name as it is spelled in the file but rewrites the line as name=value,
            // so spaces around '=' and any quotes are lost.
            const QString nomeOriginal = linhas[i].left(linhas[i].indexOf(QLatin1Char('='))).trimmed();
            linhas[i] = nomeOriginal + QLatin1Char('=') + valor;
            salva(linhas);
            return;
        }
    }
    // A new key goes before the section's trailing blank lines. For example, with [A], k=1, "",
    // [B], fim is 3, posicao moves back to 2, and the result is [A], k=1, new, "", [B].
    qsizetype posicao = fim;
    while (posicao - 1 > inicio && linhas[posicao - 1].trimmed().isEmpty())
        --posicao;
    linhas.insert(posicao, chave + QLatin1Char('=') + valor);
    salva(linhas);
}

}  // namespace tarvo
