#pragma once

#include <QString>

// CNPJ, CPF and access keys: the one place that cleans, validates and formats them.
// A CNPJ may hold capital letters in its first twelve positions (its two check
// digits stay numeric); a CPF is always numeric.
namespace tarvo::documento {

// Removes punctuation and blanks and upper-cases; keeps only A-Z and 0-9.
QString LimpaDocumento(const QString& documento);

bool CnpjValido(const QString& cnpj);
bool CpfValido(const QString& cpf);
// A CNPJ when the cleaned text has 14 characters, a CPF when it has 11.
bool CnpjCpfValido(const QString& documento);

// The two check digits of a CNPJ from its first twelve characters (empty when
// the base is not twelve characters of A-Z/0-9).
QString DigitosCnpj(const QString& base12);

// "99.999.999/9999-99"; text that is not a 14-character CNPJ comes back cleaned.
QString FormataCnpj(const QString& cnpj);
// "999.999.999-99"; text that is not an 11-digit CPF comes back cleaned.
QString FormataCpf(const QString& cpf);
// CNPJ or CPF by the cleaned length; anything else comes back cleaned.
QString FormataCnpjCpf(const QString& documento);

// The first eight characters of the cleaned CNPJ (the company root).
QString RaizCnpj(const QString& cnpj);

// Modulus-11 check digit over A-Z/0-9 text (value = code - '0', weights 2..9 from the right,
// repeating; a remainder below 2 gives 0).
int DigitoModulo11(const QString& texto);

// Check digit of the first 43 characters of an access key (-1 when the text is
// not 43 characters of A-Z/0-9).
int DigitoChaveAcesso(const QString& chave43);
// 44 characters, letters only in the issuer's positions 7-20, right check digit.
bool ChaveAcessoValida(const QString& chave44);

}  // namespace tarvo::documento
