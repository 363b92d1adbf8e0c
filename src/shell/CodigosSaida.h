#pragma once

// Exit codes of the command line, the same for every command, so that scripts can trust them.
namespace tarvo::retorno {

inline constexpr int kSucesso = 0;         // done as asked
inline constexpr int kNaoIniciado = 1;     // could not start: home, database, company, unexpected error
inline constexpr int kLinhaDeComando = 2;  // wrong command line
inline constexpr int kRecusado = 3;        // refused by a check or by the answer to a question; nothing done
inline constexpr int kRejeitado = 4;       // the tax authority answered and rejected (or is unavailable)
inline constexpr int kSemResposta = 5;     // no answer from the tax authority (connection, certificate, time-out)

}  // namespace tarvo::retorno
