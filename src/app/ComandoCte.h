#pragma once

namespace tarvo {

// "tarvo [--home DIR] cte <acao> --empresa N [--cod N] [--sim|--nao] [--arquivo F]": one CT-e
// workflow of a company without windows. Every message the workflow shows is printed on one line
// with its kind ("[INFO] title: text"), its detail one field per line ("[DETALHE] cStat: 107") and
// the cause of a failed exchange as "[CAUSA] ..."; its questions take the answer of --sim or
// --nao (no when neither); a file it asks for is --arquivo.
// Exit codes (shell/CodigosSaida.h): 0 done as asked; 1 could not start; 2 wrong command line;
// 3 refused by a check or a "no"; 4 rejected by the tax authority (or it is unavailable);
// 5 no answer from it.
int executaComandoCte(int argc, char* argv[]);

}  // namespace tarvo
