#pragma once

#include <QString>

namespace tarvo {

class Interacao;
class TDM;

// The start-up sequence: the main data module (connection, local switches, log, column
// correction), then the version check, then the login. Returns the process exit code when
// start-up ends the program, or -1 when the program goes on to its windows.
class InicioAplicacao {
public:
    InicioAplicacao(TDM& dm) : m_dm(dm) {}

    int preparaAteLogin();

private:
    TDM& m_dm;
};

}  // namespace tarvo
