#pragma once

#include <QString>

namespace tarvo {
class TDM;
}

namespace tarvo::empresa {

// The PKCS#11 module of this workstation's token or card reader: "ModuloPKCS11" of the section
// "CERTIFICADO" of cnfquiral.ini, else OpenSC's module.
QString ModuloPkcs11(const TDM& dm);

}  // namespace tarvo::empresa
