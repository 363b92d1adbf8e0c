/*
 * Builds and finds the file names of processed correction-letter events. The name joins the event
 * type text, the CT-e key and the sequence padded with zeros, and the lookup tries both sequence
 * widths.
 */
#include "cte/cartacorrecao/ArquivoEventoCCe.h"

#include "engine/cte/ConfiguracoesCTe.h"
#include "engine/eventos/TiposEvento.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

QString NomeEventoCCe(const QString& chave, int seq, int digitosSeq)
{
    // E.g. seq 5 with digitosSeq 3 gives "005"; with 2 it gives "05". Sequences wider than the
    // width are not cut.
    return eventos::TipoEventoToStr(eventos::TFiscTipoEvento::teCCe) + chave +
           QStringLiteral("%1").arg(seq, digitosSeq, 10, QLatin1Char('0')) + QStringLiteral("-procEventoCTe.xml");
}

QString PastaEventoCCe(const TArquivosConfCTe& arquivos, const QString& cnpj, const QDateTime& data)
{
    // The event folder comes from the engine's file settings for the CCe type, with the company
    // CNPJ and the given date.
    return arquivos.GetPathEvento(eventos::TipoEventoToStr(eventos::TFiscTipoEvento::teCCe), cnpj, {}, data);
}

QString LocalizaEventoCCe(const QString& pasta, const QString& chave, int seq, int digitosSeq)
{
    // Tries the given width first, then the other one: 2 falls back to 3, and any other width
    // falls back to 2. E.g. seq 7 with width 3 looks for "007", then "07".
    for (const int digitos : {digitosSeq, digitosSeq == 2 ? 3 : 2}) {
        const QString caminho = QDir(pasta).filePath(NomeEventoCCe(chave, seq, digitos));
        if (QFile::exists(caminho))
            return caminho;
    }
    return {};
}

}  // namespace tarvo::cte
