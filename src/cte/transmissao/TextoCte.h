#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// Text conversions of the CT-e assembly.
namespace tarvo::cte {

// Removes every ".", "-", ",", "/" and ":" (letters of a CNPJ stay).
QString semPontuacao(const QString& texto);
// Keeps the characters 0-9.
QString soDigitos(const QString& texto);
// Left-padded to `largura` with `preenchimento`.
QString completaEsquerda(const QString& texto, int largura, QChar preenchimento = QLatin1Char('0'));
// The application's locale (Brazilian Portuguese whatever the machine's).
QLocale localeBrasil();
// "0.00" with the application's decimal separator: 10 -> "10,00".
QString formata2Casas(double valor);
// Money as the application shows it: 1234.5 -> "R$ 1.234,50".
QString formataMoeda(double valor);

}  // namespace tarvo::cte
