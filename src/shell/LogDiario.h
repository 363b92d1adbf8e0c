#pragma once

#include <QDate>
#include <QString>

namespace tarvo {

// The daily text log: "Log" folder of the application home, one file per start day named
// YYYYMMDD + "LOG.txt", entries of three lines (time and date in brackets, the message,
// 169 hyphens), appended and flushed one at a time.
class LogDiario {
public:
    LogDiario(const QString& pastaAplicacao, const QDate& dia);

    const QString& pasta() const { return m_pasta; }
    const QString& nomeArquivo() const { return m_nomeArquivo; }
    QString caminhoArquivo() const;

    void criaPasta() const;
    void grava(const QString& mensagem) const;  // throws std::runtime_error on I/O failure

private:
    QString m_pasta;
    QString m_nomeArquivo;
};

}  // namespace tarvo
