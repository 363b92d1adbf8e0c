#pragma once

namespace tarvo {

// "tarvo [--home DIR] cte <acao> --empresa N [--cod N] [--sim|--nao] [--arquivo F]": one CT-e
// workflow of a company without windows. Every message the workflow shows is printed; its
// questions take the answer of --sim or --nao (no when neither); a file it asks for is --arquivo.
// 0 when the workflow ran, 1 when it could not start, 2 for a wrong command line.
int executaComandoCte(int argc, char* argv[]);

}  // namespace tarvo
