#pragma once

#include <QString>

namespace tarvo::cte {

// Where the authorized XML of a CT-e lies: the key followed by "-cte.xml" in the sub-folder of
// the current year of the company's authorized folder, else in that of the previous year.
struct ArquivoAutorizadoCte {
    QString caminho;          // empty when neither exists
    QString ultimoProcurado;  // the path looked up last

    bool encontrado() const { return !caminho.isEmpty(); }

    static ArquivoAutorizadoCte localiza(const QString& pastaAutorizadas, const QString& chave, int anoAtual);
    // The file's path in the folder of a year.
    static QString noAno(const QString& pastaAutorizadas, const QString& chave, int ano);
};

}  // namespace tarvo::cte
