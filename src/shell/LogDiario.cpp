/*
 * Writes the application's daily log. The constructor fixes the folder and the day's file name
 * once, and criaPasta makes the folder. Each grava call reopens the file for appending, writes one
 * entry in Windows-1252 and flushes it, so earlier entries stay on disk if the process later dies.
 */
#include "shell/LogDiario.h"

#include "comum/Caminhos.h"
#include "comum/Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace tarvo {

LogDiario::LogDiario(const QString& pastaAplicacao, const QDate& dia)
    : m_pasta(comBarraFinal(combinaCaminho(pastaAplicacao, QStringLiteral("Log")))),
      m_nomeArquivo(dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("LOG.txt"))
{
}

QString LogDiario::caminhoArquivo() const
{
    // comBarraFinal in the constructor leaves a trailing separator on the folder, which this plain
    // concatenation relies on.
    return m_pasta + m_nomeArquivo;
}

void LogDiario::criaPasta() const
{
    // mkdir makes only the last level of the path, and its result is ignored.
    QDir().mkdir(m_pasta);
}

void LogDiario::grava(const QString& mensagem) const
{
    QFile arquivo(caminhoArquivo());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo de log %1: %2")
                                     .arg(caminhoArquivo(), arquivo.errorString())
                                     .toStdString());
    const QDateTime agora = QDateTime::currentDateTime();
    const QString entrada =
        QStringLiteral("[%1 %2]\r\n%3\r\n%4\r\n")
            .arg(agora.toString(QStringLiteral("HH:mm")), agora.toString(QStringLiteral("dd/MM/yyyy")), mensagem,
                 QString(169, QLatin1Char('-')));
    const QByteArray bytes = paraWindows1252(entrada);
    // The count compared is of encoded bytes, not of the entry's characters.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo de log %1: %2")
                                     .arg(caminhoArquivo(), arquivo.errorString())
                                     .toStdString());
}

}  // namespace tarvo
