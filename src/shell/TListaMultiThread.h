#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo {

class TListaMultiThread;

// One worker of the list: a thread running one procedure. A long procedure asks
// TMyThread::Terminado() now and then and returns when the list told it to end.
class TMyThread {
public:
    using Procedimento = std::function<void()>;

    TMyThread(Procedimento procedimento, TListaMultiThread& lista);
    ~TMyThread();

    // Inside a worker's procedure: whether the list told this worker to end.
    static bool Terminado();

private:
    friend class TListaMultiThread;
    void executa();

    Procedimento m_procedimento;
    TListaMultiThread& m_lista;
    std::atomic<bool> m_terminado{false};
    std::thread m_thread;
};

// The process's background workers (one list for the whole process). Start runs each
// procedure on a worker of its own; a worker whose procedure ends takes itself out of the
// list; every change of the list is told to OnStatus with the new count, under the list's
// lock. Exceptions of a procedure are swallowed: it reports its own failures, touching
// windows only through Sincroniza. Destroying the list ends and awaits every worker.
class TListaMultiThread {
public:
    using Procedimento = TMyThread::Procedimento;

    TListaMultiThread() = default;
    ~TListaMultiThread();
    TListaMultiThread(const TListaMultiThread&) = delete;
    TListaMultiThread& operator=(const TListaMultiThread&) = delete;

    void Start(const std::vector<Procedimento>& procedimentos);
    void Remover(int indice);
    void TerminarTodos();
    int Quantidade() const;

    // Called on the thread that changed the list, with the list's lock held.
    std::function<void(TListaMultiThread& lista, int quantidade)> OnStatus;

    // Delivers OnStatus on the thread of `contexto` (a window: the UI thread).
    void defineOnStatus(QObject* contexto, std::function<void(int quantidade)> aoMudar);

private:
    friend class TMyThread;
    void notifica();
    void concluido(TMyThread& trabalhador);
    void aguarda(std::vector<std::unique_ptr<TMyThread>> trabalhadores);
    void recolheConcluidos();

    mutable std::recursive_mutex m_trava;
    std::vector<std::unique_ptr<TMyThread>> m_trabalhadores;
    std::vector<std::unique_ptr<TMyThread>> m_concluidos;  // ended, their threads not yet joined
};

// Runs `acao` on the thread of `contexto` (the UI thread for a window) from any thread; it is
// dropped when the context is gone by then.
void Sincroniza(QObject* contexto, std::function<void()> acao);

}  // namespace tarvo
