#include "treino/ProcessoFilho.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/prctl.h>
#endif

namespace tarvo::treino {

void TerminaComOPai(QProcess& processo)
{
#if defined(Q_OS_LINUX)
    const pid_t pai = getpid();
    processo.setChildProcessModifier([pai] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the request took effect.
        if (getppid() != pai)
            _exit(1);
    });
#else
    Q_UNUSED(processo);
#endif
}

}  // namespace tarvo::treino
