/*
 * Runs a function on the application object's thread and blocks until it finishes. On that thread
 * itself it calls the function directly, since a blocking queued call would wait on itself
 * forever.
 */
#include "shell/ExecutaNaInterface.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace tarvo {

void naInterface(const std::function<void()>& funcao)
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || QThread::currentThread() == aplicacao->thread()) {
        funcao();
        return;
    }
    QMetaObject::invokeMethod(aplicacao, funcao, Qt::BlockingQueuedConnection);
}

}  // namespace tarvo
