/*
 * Builds the CT-e access key from its fields and chooses the numeric code that goes inside it,
 * either at random or derived from the series and number.
 */
#include "engine/cte/ChaveCTe.h"

#include "engine/comum/DocumentoFiscal.h"

#include <QRandomGenerator>

#include <array>

namespace tarvo::cte {

namespace {

// These are the codes CodigoNumericoValido refuses; 1234567 is the eight-digit run 01234567.
constexpr std::array<int, 20> kCodigosProibidos{
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666, 77777777, 88888888, 99999999,
    12345678, 23456789, 34567890, 45678901, 56789012, 67890123, 78901234, 89012345, 90123456, 1234567,
};

QString comZeros(qint64 valor, int largura)
{
    return QStringLiteral("%1").arg(valor, largura, 10, QChar(u'0'));
}

}  // namespace

QString MontaChave(int cUF, const QDateTime& dhEmi, const QString& cnpjCpf, int mod, int serie, int nCT, int tpEmis,
                   int cCT)
{
    const QString emitente = documento::LimpaDocumento(cnpjCpf).rightJustified(14, u'0');
    // Field widths 2+4+14+2+3+9+1+8 make 43 digits before the check digit. Values wider than their
    // field are not cut, so callers must keep them in range for the key to stay 44 long.
    const QString base = comZeros(cUF, 2) + dhEmi.toString(QStringLiteral("yyMM")) + emitente + comZeros(mod, 2) +
                         comZeros(serie, 3) + comZeros(nCT, 9) + QString::number(tpEmis) + comZeros(cCT, 8);
    // A negative result from DigitoChaveAcesso is written as 0.
    return base + QString::number(qMax(0, documento::DigitoChaveAcesso(base)));
}

bool CodigoNumericoValido(int cCT, int nCT)
{
    if (cCT == nCT)
        return false;
    for (int proibido : kCodigosProibidos)
        if (cCT == proibido)
            return false;
    return true;
}

int GerarCodigoNumerico(int nCT)
{
    int codigo;
    do {
        // bounded gives 0..99999998; 0 is in the forbidden list, so it is never returned.
        codigo = int(QRandomGenerator::global()->bounded(99999999));
    } while (!CodigoNumericoValido(codigo, nCT));
    return codigo;
}

int CodigoNumericoDaNumeracao(int serie, int nCT)
{
    const QString digitos = QString::number(serie) + QString::number(nCT);
    const QString codigo = digitos + QString::number(documento::DigitoModulo11(digitos));
    // Longer strings keep only their tail: series 10 and number 123456789 give 12 characters, of
    // which "3456789" and the check digit remain. Leading zeros are lost in toInt.
    return codigo.right(8).toInt();
}

}  // namespace tarvo::cte
