#pragma once

#include <QString>

namespace tarvo {

// Every message, question and choice a workflow puts to the operator goes through this
// interface: the windows implement it with the message dialog, tests with a script.
class Interacao {
public:
    virtual ~Interacao() = default;

    // Kinds: "ERRO", "PERGUNTA", "INFO", "INFO2". For "PERGUNTA" the answer is true for yes.
    virtual bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                               const QString& detalhe = {}) = 0;
};

}  // namespace tarvo
