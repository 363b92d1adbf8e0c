/*
 * Builds parts of the PDF paths from text read out of documents: a filter that keeps only ASCII
 * letters and digits, and a sub-folder taken from fixed positions of a 44-character access key.
 * Also raises the error used when no report exists.
 */
#include "engine/impressao/ArquivosPDF.h"

#include "engine/comum/ErroFiscal.h"

namespace tarvo::impressao {

QString SoLetrasEDigitos(const QString& texto)
{
    QString saida;
    for (QChar c : texto)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            saida += c;
    return saida;
}

QString SubpastaPDF(const QString& chave)
{
    if (chave.size() != 44)
        return {};
    // Characters 20–21 of the key hold the model code and characters 2–5 the year and month, so a
    // key with "2607" there and "57" here gives "CTe/202607/CTe".
    const QString codigo = chave.mid(20, 2);
    const QString modelo = codigo == QLatin1String("57")   ? QStringLiteral("CTe")
                           : codigo == QLatin1String("67") ? QStringLiteral("CTeOS")
                           : codigo == QLatin1String("58") ? QStringLiteral("MDFe")
                                                           : QString();
    const QString anoMes = QStringLiteral("20") + chave.mid(2, 4);
    return modelo.isEmpty() ? anoMes : modelo + u'/' + anoMes + u'/' + modelo;
}

void SemRelatorio()
{
    throw EFiscException(QStringLiteral("Nenhum relatorio foi inicializado."));
}

}  // namespace tarvo::impressao
