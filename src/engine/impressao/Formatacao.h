#pragma once

#include <QDateTime>
#include <QString>

// Texts as the printed documents show them: Brazilian number and date formats.
namespace tarvo::impressao {

// "1.500,50" with the given decimals.
QString FormataValor(double valor, int casas = 2);
// "dd/mm/aaaa hh:mm:ss"; empty for an invalid date-time.
QString FormataDataHora(const QDateTime& dataHora);
// The access key in groups of four characters separated by one space.
QString FormataChaveAcesso(const QString& chave);
// "99999-999"; empty for zero.
QString FormataCep(int cep);
// "(99) 9999-9999" or "(99) 99999-9999" for 10 or 11 digits, else as given.
QString FormataFone(const QString& fone);

}  // namespace tarvo::impressao
