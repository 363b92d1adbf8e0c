#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarvo::sped {

// The lines of an EFD ICMS/IPI file, kept by block until the file is assembled. Each block gets
// its opening (with data when it holds any line) and its closing with the line count; block 9
// counts every register code. Values never break a line: a "|" or a control character inside a
// value becomes a blank, and every value is trimmed.
class EscritorEfd {
public:
    // The first line of the file (register 0000), counted in block 0.
    void abertura(const QStringList& campos);

    // A data register; its block is the first character of its code (campos[0]).
    void registro(const QStringList& campos);

    bool temDados(QChar bloco) const;

    // The whole file: Windows-1252, every line between pipes, CR LF after each.
    QByteArray arquivo() const;

private:
    struct Bloco {
        QChar letra;
        std::vector<QString> linhas;
    };

    Bloco& bloco(QChar letra);

    QString m_abertura;
    std::vector<Bloco> m_blocos;
};

}  // namespace tarvo::sped
