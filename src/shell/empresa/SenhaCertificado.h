#pragma once

#include <QString>

namespace tarvo {
class CofreSegredos;
}

namespace tarvo::empresa {

// PARAMETROS_CTE.SENHA holds the certificate password encrypted under the workstation's key of
// secrets. Both throw ErroSegredo with the whole message for the operator.

// An empty password stays empty: it means "keep the password already in use".
QString CifraSenhaCertificado(const CofreSegredos& cofre, const QString& senha);

// A password stored before the encryption comes back as it is.
QString DecifraSenhaCertificado(const CofreSegredos& cofre, const QString& gravada);

}  // namespace tarvo::empresa
