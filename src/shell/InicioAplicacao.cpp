/*
 * Runs start-up in order. It gives exit code 1 when Cria or VerificaVersao fails, -1 when the
 * login goes on, and 0 when the operator gave up.
 */
#include "shell/InicioAplicacao.h"

#include "shell/DM.h"

namespace tarvo {

QString tituloAplicacao()
{
    return QStringLiteral("Emissor de CT-e Veltrano Informática");
}

int InicioAplicacao::executa(const Login& login)
{
    if (!m_dm.Cria())
        return 1;
    if (!m_dm.VerificaVersao())
        return 1;
    return login() ? -1 : 0;
}

}  // namespace tarvo
