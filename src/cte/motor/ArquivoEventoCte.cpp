/*
 * Builds, locates and writes the processed files of CT-e events in the company's event folder. Two
 * SEQ widths can occur: `LocalizaEventoCte` tries both, while `GravaEventoCte` always writes with
 * the width it is given.
 */
#include "cte/motor/ArquivoEventoCte.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/cte/FiscCTe.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

QString NomeEventoCte(eventos::TFiscTipoEvento tipo, const QString& chave, int seq, int digitosSeq)
{
    // The SEQ is left-padded with zeros to `digitosSeq` and is never cut. So seq 1 gives "001"
    // with 3 digits and "01" with 2, and seq 1234 stays "1234".
    return eventos::TipoEventoToStr(tipo) + chave + QStringLiteral("%1").arg(seq, digitosSeq, 10, QLatin1Char('0')) +
           QStringLiteral("-procEventoCTe.xml");
}

QString PastaEventoCte(const TArquivosConfCTe& arquivos, eventos::TFiscTipoEvento tipo, const QString& cnpj,
                       const QDateTime& data)
{
    return arquivos.GetPathEvento(eventos::TipoEventoToStr(tipo), cnpj, {}, data);
}

QString LocalizaEventoCte(const QString& pasta, eventos::TFiscTipoEvento tipo, const QString& chave, int seq,
                          int digitosSeq)
{
    // The other width is 3 when `digitosSeq` is 2 and 2 otherwise. A call with 3 tries "…001" and
    // then "…01"; a call with 2 tries "…01" and then "…001".
    for (const int digitos : {digitosSeq, digitosSeq == 2 ? 3 : 2}) {
        const QString caminho = QDir(pasta).filePath(NomeEventoCte(tipo, chave, seq, digitos));
        if (QFile::exists(caminho))
            return caminho;
    }
    return {};
}

QString GravaEventoCte(const TFiscCTe& fisc, const QString& cnpj, const EventoRegistrado& evento, int digitosSeq)
{
    // XML made only of whitespace counts as missing, so nothing is written and no path is
    // returned.
    if (evento.xml.trimmed().isEmpty())
        throw EFiscException(QStringLiteral("O evento registrado veio sem o XML processado."));
    const QString pasta = PastaEventoCte(fisc.Configuracoes.Arquivos, evento.tipo, cnpj, evento.data);
    const QString nome = NomeEventoCte(evento.tipo, evento.chave, evento.seq, digitosSeq);
    // An event taken from a consult reply comes without the declaration.
    const QString xml = evento.xml.trimmed().startsWith(QLatin1String("<?xml"))
                            ? evento.xml
                            : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + evento.xml;
    // A false return from the write becomes an exception that names the full target path.
    if (!fisc.Gravar(nome, xml, pasta))
        throw EFiscException(QStringLiteral("Não foi possível gravar o evento em ") + QDir(pasta).filePath(nome));
    return QDir(pasta).filePath(nome);
}

}  // namespace tarvo::cte
