/*
 * Reads the host, database folder and password that the server fixture wrote into an INI file in
 * the build tree. An empty host means the fixture did not run, and it throws.
 */
#include "support/ServidorFirebirdTeste.h"

#include "comum/ArquivoIni.h"
#include "support/Ambiente.h"

#include <stdexcept>

namespace tarvo::teste {

ServidorFirebirdTeste ServidorFirebirdTeste::le()
{
    const ArquivoIni ini(pastaBinarios() + QStringLiteral("/firebird/servidor.ini"));
    const QString secao = QStringLiteral("Servidor");
    ServidorFirebirdTeste servidor{ini.le(secao, QStringLiteral("host")), ini.le(secao, QStringLiteral("bancos")),
                                   ini.le(secao, QStringLiteral("senha"))};
    if (servidor.host.isEmpty())
        throw std::runtime_error("Servidor Firebird de teste não iniciado (fixture firebird_servidor).");
    return servidor;
}

}  // namespace tarvo::teste
