/*
 * Cleans CNPJ, CPF and access-key text down to A-Z and 0-9, and checks or formats it. Each public
 * function cleans its own input, except the access-key ones, which take the key as given. Check
 * digits come from DigitoModulo11 for the CNPJ and the access key, and from digitoCpf for the CPF.
 * In both documents the second digit is computed over the base followed by the first.
 */
#include "engine/comum/DocumentoFiscal.h"

namespace tarvo::documento {

namespace {

bool alfanumerico(QChar c)
{
    // Only ASCII digits and capitals count; lower-case text must be upper-cased first, as
    // LimpaDocumento does.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

bool soAlfanumericos(const QString& texto)
{
    for (QChar c : texto)
        if (!alfanumerico(c))
            return false;
    return true;
}

bool soDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    return !texto.isEmpty();
}

}  // namespace

// Letters count as their code minus '0' ('A' is 17).
int DigitoModulo11(const QString& texto)
{
    int soma = 0;
    int peso = 2;
    // Weights run 2,3,...,9 from the right and then start at 2 again. For "12": 2*2 + 1*3 = 7,
    // remainder 7, digit 11-7 = 4; remainders 0 and 1 give 0.
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += (texto.at(i).unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

namespace {

// CPF check digits use growing weights from 2 on the right, without wrapping.
int digitoCpf(const QString& texto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i)
        soma += texto.at(i).digitValue() * peso++;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool todosIguais(const QString& texto)
{
    // Called only after a length check, so at(0) never runs on empty text. This rejects texts like
    // "11111111111", whose check digits pass the arithmetic.
    return texto.count(texto.at(0)) == texto.size();
}

}  // namespace

QString LimpaDocumento(const QString& documento)
{
    QString limpo;
    limpo.reserve(documento.size());
    for (QChar c : documento) {
        const QChar maiuscula = c.toUpper();
        if (alfanumerico(maiuscula))
            limpo.append(maiuscula);
    }
    return limpo;
}

QString DigitosCnpj(const QString& base12)
{
    if (base12.size() != 12 || !soAlfanumericos(base12))
        return {};
    const int primeiro = DigitoModulo11(base12);
    // The second digit covers 13 characters: the base followed by the first digit.
    const int segundo = DigitoModulo11(base12 + QString::number(primeiro));
    return QString::number(primeiro) + QString::number(segundo);
}

bool CnpjValido(const QString& cnpj)
{
    const QString limpo = LimpaDocumento(cnpj);
    // The base may hold letters, but the last two characters must be digits, because DigitosCnpj
    // only yields digits.
    if (limpo.size() != 14 || !soDigitos(limpo.right(2)) || todosIguais(limpo))
        return false;
    return DigitosCnpj(limpo.left(12)) == limpo.right(2);
}

bool CpfValido(const QString& cpf)
{
    const QString limpo = LimpaDocumento(cpf);
    if (limpo.size() != 11 || !soDigitos(limpo) || todosIguais(limpo))
        return false;
    const int primeiro = digitoCpf(limpo.left(9));
    const int segundo = digitoCpf(limpo.left(9) + QString::number(primeiro));
    return limpo.right(2) == QString::number(primeiro) + QString::number(segundo);
}

bool CnpjCpfValido(const QString& documento)
{
    const QString limpo = LimpaDocumento(documento);
    if (limpo.size() == 14)
        return CnpjValido(limpo);
    if (limpo.size() == 11)
        return CpfValido(limpo);
    return false;
}

QString FormataCnpj(const QString& cnpj)
{
    const QString l = LimpaDocumento(cnpj);
    // Only the length is checked, so a 14-character text containing letters is formatted too.
    if (l.size() != 14)
        return l;
    return l.mid(0, 2) + u'.' + l.mid(2, 3) + u'.' + l.mid(5, 3) + u'/' + l.mid(8, 4) + u'-' + l.mid(12, 2);
}

QString FormataCpf(const QString& cpf)
{
    const QString l = LimpaDocumento(cpf);
    if (l.size() != 11 || !soDigitos(l))
        return l;
    return l.mid(0, 3) + u'.' + l.mid(3, 3) + u'.' + l.mid(6, 3) + u'-' + l.mid(9, 2);
}

QString FormataCnpjCpf(const QString& documento)
{
    const QString limpo = LimpaDocumento(documento);
    if (limpo.size() == 14)
        return FormataCnpj(limpo);
    if (limpo.size() == 11)
        return FormataCpf(limpo);
    return limpo;
}

QString RaizCnpj(const QString& cnpj)
{
    return LimpaDocumento(cnpj).left(8);
}

int DigitoChaveAcesso(const QString& chave43)
{
    // The key is not cleaned: lower-case letters or separators fail here and give -1.
    if (chave43.size() != 43 || !soAlfanumericos(chave43))
        return -1;
    return DigitoModulo11(chave43);
}

bool ChaveAcessoValida(const QString& chave44)
{
    if (chave44.size() != 44)
        return false;
    if (!soDigitos(chave44.left(6)) || !soDigitos(chave44.mid(20)) || !soAlfanumericos(chave44.mid(6, 14)))
        return false;
    // mid(20) includes the last character, so it is a digit and digitValue gives 0-9; a -1 from
    // DigitoChaveAcesso never matches it.
    return DigitoChaveAcesso(chave44.left(43)) == chave44.at(43).digitValue();
}

}  // namespace tarvo::documento
