#pragma once

namespace tarvo {

// "tarvo [--home DIR] treino [--preparar-somente | COMANDO ...]": prepares the training home
// (DIR, else ~/.local/share/tarvo-treino; never a real home), starts the local tax-authority
// simulator on loopback for it and runs the program on that home — the windows, or the
// command given (e.g. "cte enviar --empresa 1 --cod 1") — stopping the simulator when the
// program ends. Exit code: the program's; 1 when the home or the simulator could not be made
// ready, 2 for a wrong command line.
int executaComandoTreino(int argc, char* argv[]);

}  // namespace tarvo
