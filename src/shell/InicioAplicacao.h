#pragma once

#include <QString>
#include <functional>

namespace tarvo {

class TDM;

// The application's title: caption of the login's information boxes.
QString tituloAplicacao();

// The start-up sequence: the main data module (connection, local switches, log, column
// correction), then the version check, then the login.
class InicioAplicacao {
public:
    // Runs the login window modally (with the company selection inside it); true when the
    // program goes on, false when the operator gave up.
    using Login = std::function<bool()>;

    explicit InicioAplicacao(TDM& dm) : m_dm(dm) {}

    // The process exit code when start-up ends the program, or -1 when the program goes on
    // to its main window.
    int executa(const Login& login);

private:
    TDM& m_dm;
};

}  // namespace tarvo
