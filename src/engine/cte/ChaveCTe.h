#pragma once

#include <QDateTime>
#include <QString>

// The access key of a CT-e and its numeric code (cCT).
namespace tarvo::cte {

// 44 characters: cUF, YYMM of dhEmi, the issuer's CNPJ or CPF (letters kept,
// left-padded with zeros to 14), model, series, number, emission form, numeric
// code and check digit.
QString MontaChave(int cUF, const QDateTime& dhEmi, const QString& cnpjCpf, int mod, int serie, int nCT, int tpEmis,
                   int cCT);

// A numeric code may be neither the document number nor one of the twenty codes
// the authority refuses (repeated digits and ascending runs).
bool CodigoNumericoValido(int cCT, int nCT);
// A random valid code in 0..99999998.
int GerarCodigoNumerico(int nCT);

// The numeric code the issuing screens derive from the numbering: the digits of
// the series, then of the number, then their modulo-11 check digit (series 1,
// number 123 -> 11231). Only the last eight digits fit in the key.
int CodigoNumericoDaNumeracao(int serie, int nCT);

}  // namespace tarvo::cte
