#pragma once

#include "shell/Interacao.h"

class QTextStream;

namespace tarvo {

// The messages of a command on the terminal, one per line as "[TIPO] título: mensagem detalhe"
// (errors on the error stream, line breaks folded); nothing is asked of a script.
class InteracaoTerminal : public Interacao {
public:
    InteracaoTerminal(QTextStream& saida, QTextStream& erros) : m_saida(saida), m_erros(erros) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe) override;
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return {}; }
    QString EscolhePasta(const QString&, const QString&) override { return {}; }
    QString PedeSenha() override { return {}; }

private:
    QTextStream& m_saida;
    QTextStream& m_erros;
};

}  // namespace tarvo
