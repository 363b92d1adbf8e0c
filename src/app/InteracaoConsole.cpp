#include "InteracaoConsole.h"

#include <QTextStream>

namespace tarvo {

// Writes each message to stderr as "[tipo] título: mensagem" plus the detail on its own line, with
// a carriage return in the text turned into a line break, and answers every question false.
bool InteracaoConsole::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                     const QString& detalhe)
{
    QTextStream erro(stderr);
    QString texto = mensagem;
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    erro << "[" << tipo << "] " << titulo << ": " << texto << "\n";
    if (!detalhe.isEmpty())
        erro << detalhe << "\n";
    return false;
}

}  // namespace tarvo
