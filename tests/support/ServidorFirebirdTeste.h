#pragma once

#include <QString>

namespace tarvo::teste {

// The loopback Firebird server of the CTest fixture "firebird_servidor"
// (tests/firebird/servidor.sh): host, a folder it may create databases in, SYSDBA password.
struct ServidorFirebirdTeste {
    QString host;
    QString pastaBancos;
    QString senha;

    static ServidorFirebirdTeste le();
};

}  // namespace tarvo::teste
