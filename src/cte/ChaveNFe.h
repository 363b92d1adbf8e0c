#pragma once

#include <QDate>
#include <QString>

namespace tarvo::cte {

// What an NF-e key tells of its document: series (positions 23-25), number (26-34) and the
// first day of its year and month (positions 3-6); the date is invalid when they are not one.
struct DadosChaveNFe {
    QString serie;
    QString numero;
    QDate data;
};
DadosChaveNFe dadosDaChaveNFe(const QString& chave);

}  // namespace tarvo::cte
