/*
 * Formats numbers, dates, access keys, postal codes and phone numbers as the printed documents
 * show them. Each function is independent and keeps no state.
 */
#include "engine/impressao/Formatacao.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/Texto.h"

#include <QLocale>

namespace tarvo::impressao {

QString FormataValor(double valor, int casas)
{
    return texto::localeBrasil().toString(valor, 'f', casas);
}

QString FormataDataHora(const QDateTime& dataHora)
{
    return dataHora.isValid() ? dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString FormataChaveAcesso(const QString& chave)
{
    const QString limpa = documento::LimpaDocumento(chave);
    QString saida;
    // A length that is not a multiple of four leaves a shorter last group; 44 characters give
    // eleven groups.
    for (qsizetype i = 0; i < limpa.size(); i += 4) {
        if (!saida.isEmpty())
            saida += u' ';
        saida += limpa.mid(i, 4);
    }
    return saida;
}

QString FormataCep(int cep)
{
    if (cep <= 0)
        return {};
    // Example: 1234567 is padded to "01234567" and printed "01234-567".
    const QString d = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
    return d.left(5) + u'-' + d.mid(5);
}

QString FormataFone(const QString& fone)
{
    const QString d = texto::soDigitos(fone);
    if (d.size() == 10)
        return u'(' + d.left(2) + QStringLiteral(") ") + d.mid(2, 4) + u'-' + d.mid(6);
    if (d.size() == 11)
        return u'(' + d.left(2) + QStringLiteral(") ") + d.mid(2, 5) + u'-' + d.mid(7);
    // Any digit count other than 10 or 11 returns the input unchanged, including its punctuation.
    return fone;
}

}  // namespace tarvo::impressao
