/*
 * Runs procedures on their own std::thread workers and keeps the live ones in a list guarded by
 * one recursive mutex. A worker whose procedure returns moves itself to m_concluidos, since a
 * thread cannot join itself; those are joined on the next Start or TerminarTodos. Remover and
 * TerminarTodos flag workers as ended, take them out of the list and join them outside the lock.
 */
#include "shell/TListaMultiThread.h"

#include <QPointer>
#include <algorithm>

namespace tarvo {

namespace {
// Each worker sets this on entry, so the static Terminado answers for the calling thread and gives
// false on any thread that is not a worker.
thread_local TMyThread* trabalhadorAtual = nullptr;
}

TMyThread::TMyThread(Procedimento procedimento, TListaMultiThread& lista)
    : m_procedimento(std::move(procedimento)), m_lista(lista)
{
}

TMyThread::~TMyThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool TMyThread::Terminado()
{
    return trabalhadorAtual && trabalhadorAtual->m_terminado;
}

void TMyThread::executa()
{
    trabalhadorAtual = this;
    try {
        m_procedimento();
    } catch (...) {
    }
    // Runs even when the procedure threw, so every worker reports its end.
    m_lista.concluido(*this);
}

TListaMultiThread::~TListaMultiThread()
{
    TerminarTodos();
}

void TListaMultiThread::Start(const std::vector<Procedimento>& procedimentos)
{
    recolheConcluidos();
    // The lock is recursive, so OnStatus, which is called under it, can still call Quantidade on
    // the same thread.
    std::lock_guard trava(m_trava);
    for (const Procedimento& procedimento : procedimentos) {
        auto trabalhador = std::make_unique<TMyThread>(procedimento, *this);
        TMyThread* t = trabalhador.get();
        m_trabalhadores.push_back(std::move(trabalhador));
        // The thread starts only after its worker is in the list, so a procedure that ends at once
        // is still found by concluido.
        t->m_thread = std::thread([t] { t->executa(); });
        notifica();
    }
}

// The worker is taken out under the lock but awaited outside it: a worker that is just
// ending needs the lock to take itself out, and waiting for it while holding the lock would
// never end.
void TListaMultiThread::Remover(int indice)
{
    std::vector<std::unique_ptr<TMyThread>> removido;
    {
        std::lock_guard trava(m_trava);
        if (indice < 0 || indice >= int(m_trabalhadores.size()))
            return;
        // The flag makes concluido skip this worker and lets its procedure see Terminado() as
        // true.
        m_trabalhadores[size_t(indice)]->m_terminado = true;
        removido.push_back(std::move(m_trabalhadores[size_t(indice)]));
        m_trabalhadores.erase(m_trabalhadores.begin() + indice);
        notifica();
    }
    aguarda(std::move(removido));
}

void TListaMultiThread::TerminarTodos()
{
    std::vector<std::unique_ptr<TMyThread>> removidos;
    {
        std::lock_guard trava(m_trava);
        while (!m_trabalhadores.empty()) {
            m_trabalhadores.back()->m_terminado = true;
            removidos.push_back(std::move(m_trabalhadores.back()));
            m_trabalhadores.pop_back();
        }
        if (!removidos.empty())
            notifica();
    }
    aguarda(std::move(removidos));
    recolheConcluidos();
}

int TListaMultiThread::Quantidade() const
{
    std::lock_guard trava(m_trava);
    return int(m_trabalhadores.size());
}

void TListaMultiThread::defineOnStatus(QObject* contexto, std::function<void(int)> aoMudar)
{
    // The QPointer becomes null when the window is destroyed, and Sincroniza then drops the call.
    OnStatus = [contexto = QPointer<QObject>(contexto), aoMudar](TListaMultiThread&, int quantidade) {
        Sincroniza(contexto, [aoMudar, quantidade] { aoMudar(quantidade); });
    };
}

void TListaMultiThread::notifica()
{
    if (OnStatus)
        OnStatus(*this, int(m_trabalhadores.size()));
}

void TListaMultiThread::concluido(TMyThread& trabalhador)
{
    std::lock_guard trava(m_trava);
    // A worker flagged as ended was already taken out of the list by Remover or TerminarTodos,
    // which join it.
    if (trabalhador.m_terminado)
        return;
    auto it = std::find_if(m_trabalhadores.begin(), m_trabalhadores.end(),
                           [&](const std::unique_ptr<TMyThread>& t) { return t.get() == &trabalhador; });
    if (it == m_trabalhadores.end())
        return;
    m_concluidos.push_back(std::move(*it));
    m_trabalhadores.erase(it);
    notifica();
}

// A worker that ends itself from its own procedure cannot wait for its own thread: it is
// joined later, with the workers that ended normally.
void TListaMultiThread::aguarda(std::vector<std::unique_ptr<TMyThread>> trabalhadores)
{
    for (auto& trabalhador : trabalhadores) {
        if (trabalhador->m_thread.get_id() == std::this_thread::get_id()) {
            std::lock_guard trava(m_trava);
            m_concluidos.push_back(std::move(trabalhador));
            continue;
        }
        try {
            trabalhador->m_thread.join();
        } catch (...) {
        }
    }
}

void TListaMultiThread::recolheConcluidos()
{
    std::vector<std::unique_ptr<TMyThread>> concluidos;
    {
        std::lock_guard trava(m_trava);
        // Swapping under the lock and joining outside it leaves workers that are still ending free
        // to take the lock in concluido.
        concluidos.swap(m_concluidos);
    }
    aguarda(std::move(concluidos));
}

void Sincroniza(QObject* contexto, std::function<void()> acao)
{
    if (contexto)
        QMetaObject::invokeMethod(contexto, std::move(acao), Qt::QueuedConnection);
}

}  // namespace tarvo
