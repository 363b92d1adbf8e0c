#pragma once

#include "shell/Interacao.h"

namespace tarvo {

// Messages on the terminal, for the command-line subcommands and the start-up checks.
// Questions are answered "no": nothing is done without an operator's yes.
class InteracaoConsole : public Interacao {
public:
    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe = {}) override;
};

}  // namespace tarvo
