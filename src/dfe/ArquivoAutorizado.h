#pragma once

#include <QString>

namespace tarvo::dfe {

// Where the authorized XML of a document lies: its file name (the key and the family's
// suffix) in the sub-folder of the current year of the company's authorized folder, else in
// that of the previous year.
struct ArquivoAutorizado {
    QString caminho;          // empty when neither exists
    QString ultimoProcurado;  // the path looked up last

    bool encontrado() const { return !caminho.isEmpty(); }

    static ArquivoAutorizado localiza(const QString& pastaAutorizadas, const QString& nomeArquivo, int anoAtual);
    // The file's path in the folder of a year.
    static QString noAno(const QString& pastaAutorizadas, const QString& nomeArquivo, int ano);
};

}  // namespace tarvo::dfe
