#include "InteracaoTerminal.h"

#include <QTextStream>

namespace tarvo {

// The detail is joined to the message with a space. Carriage returns and line feeds become spaces,
// and simplified() collapses runs of whitespace. For example "Pasta inexistente!\rCriar a pasta?"
// prints as one line, "Pasta inexistente! Criar a pasta?".
bool InteracaoTerminal::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                      const QString& detalhe)
{
    QString linha = detalhe.isEmpty() ? mensagem : mensagem + QLatin1Char(' ') + detalhe;
    linha.replace(u'\r', u' ').replace(u'\n', u' ');
    QTextStream& destino = tipo == QLatin1String("ERRO") ? m_erros : m_saida;
    destino << '[' << tipo << "] " << titulo << ": " << linha.simplified() << '\n';
    destino.flush();
    // false is the "no" to every question, so no action that needs a yes runs from a terminal
    // command.
    return false;
}

}  // namespace tarvo
