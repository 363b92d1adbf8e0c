#include "shell/InicioAplicacao.h"

#include "shell/DM.h"

namespace tarvo {

int InicioAplicacao::preparaAteLogin()
{
    if (!m_dm.Cria())
        return 1;
    if (!m_dm.VerificaVersao())
        return 1;
    return -1;
}

}  // namespace tarvo
