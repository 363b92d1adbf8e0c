#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

// The text an error shows the operator; empty for a silent abort (its message was shown).
QString textoDoErro(const std::exception& erro);

// The server's own text of a database error, for the message's detail; empty otherwise.
QString detalheDoErro(const std::exception& erro);

// Runs an operator's action; an error ends it and is shown as "ERRO" with the caption.
void executaProtegido(Interacao& interacao, const QString& titulo, const std::function<void()>& acao);

}  // namespace tarvo::ui
