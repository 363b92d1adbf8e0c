#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// Text conversions shared by the documents, the prints, the exports and the windows.
namespace tarvo::texto {

// Keeps the characters 0-9 (other scripts' digits are not numbers of a fiscal field).
QString soDigitos(const QString& texto);
// Removes every ".", "-", ",", "/" and ":" (letters of a CNPJ stay).
QString semPontuacao(const QString& texto);
// Left-padded to `largura` with `preenchimento`.
QString completaEsquerda(const QString& texto, int largura, QChar preenchimento = QLatin1Char('0'));
// Brazilian Portuguese, whatever the machine's locale.
const QLocale& localeBrasil();
// "0.00" with the Brazilian decimal separator and no grouping: 1234 -> "1234,00".
QString formata2Casas(double valor);
// Money as the application shows it: 1234.5 -> "R$ 1.234,50".
QString formataMoeda(double valor);

}  // namespace tarvo::texto
