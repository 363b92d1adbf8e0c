#pragma once

#include <QString>
#include <exception>

namespace tarvo::ui {

// The text an error shows the operator; empty for a silent abort (its message was shown).
QString textoDoErro(const std::exception& erro);

// The server's own text of a database error, for the message's detail; empty otherwise.
QString detalheDoErro(const std::exception& erro);

}  // namespace tarvo::ui
