/*
 * Picks the PKCS#11 module: the trimmed ModuloPKCS11 key of the CERTIFICADO section in
 * cnfquiral.ini, or the engine's default when that key is empty or blank.
 */
#include "shell/empresa/ModuloPkcs11.h"

#include "engine/seguranca/DispositivoPkcs11.h"
#include "shell/DM.h"

namespace tarvo::empresa {

QString ModuloPkcs11(const TDM& dm)
{
    const QString configurado =
        dm.LeIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("CERTIFICADO"), QStringLiteral("ModuloPKCS11"))
            .trimmed();
    return configurado.isEmpty() ? seguranca::ModuloPkcs11Padrao() : configurado;
}

}  // namespace tarvo::empresa
