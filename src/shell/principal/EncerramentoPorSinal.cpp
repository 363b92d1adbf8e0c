/*
 * Turns SIGTERM and SIGINT into a Qt event: the handler only writes the signal number into a
 * socket pair, and a socket notifier on the other end runs the shutdown from the event loop. Off
 * Unix the call does nothing.
 */
#include "shell/principal/EncerramentoPorSinal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <ibase.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace tarvo {

#if defined(Q_OS_UNIX)

namespace {

// The socket pair: the handler writes to the first end and the notifier watches the second; -1
// until it is set up.
int g_aviso[2] = {-1, -1};

// Only what is safe inside a signal handler: the signal goes to the event loop.
void aoSinal(int sinal)
{
    const unsigned char numero = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t escrito = write(g_aviso[0], &numero, 1);
}

void encerra(int descritor)
{
    // Defaults to SIGTERM, though a failed read returns without ending anything.
    unsigned char sinal = SIGTERM;
    if (read(descritor, &sinal, 1) != 1)
        return;
    fb_shutdown(5000, fb_shutrsn_signal);
    // _Exit skips destructors and atexit handlers. SIGTERM (15) ends with status 143.
    std::_Exit(128 + sinal);
}

}  // namespace

void EncerraPorSinal()
{
    // A second call returns here without touching the handlers.
    if (g_aviso[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_aviso) != 0)
        return;
    auto* notificador = new QSocketNotifier(g_aviso[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notificador, &QSocketNotifier::activated, notificador,
                     [](QSocketDescriptor descritor) { encerra(int(descritor)); });
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    // SA_RESTART makes system calls cut short by the signal resume.
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}

#else

void EncerraPorSinal() {}

#endif

}  // namespace tarvo
