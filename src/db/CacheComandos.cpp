/*
 * Keeps a bounded pool of prepared statements, looked up by SQL text and guarded by one mutex.
 * obtem takes a matching free statement out of the pool, or prepares a new one and stamps it with
 * the current generation. devolve puts a statement back only when it may be kept and its
 * generation still matches. esvazia raises the generation, so statements handed out before it are
 * dropped when they come back.
 */
#include "db/CacheComandos.h"

#include "db/ComandoPreparado.h"

namespace tarvo::db {

namespace {
// The cap on kept statements: when 200 are held, devolve drops the oldest (the front) before
// adding.
constexpr size_t kMaximo = 200;
}

CacheComandos::CacheComandos() = default;
CacheComandos::~CacheComandos() = default;

std::unique_ptr<ComandoPreparado> CacheComandos::obtem(Transacao& transacao, const QString& sql)
{
    unsigned geracao = 0;
    {
        const std::lock_guard trava(m_trava);
        geracao = m_geracao;
        // Searches from the newest end, so the most recently returned statement with this text is
        // reused first.
        for (auto it = m_livres.rbegin(); it != m_livres.rend(); ++it) {
            if ((*it)->sql() == sql) {
                std::unique_ptr<ComandoPreparado> comando = std::move(*it);
                m_livres.erase(std::next(it).base());
                return comando;
            }
        }
    }
    // Preparing happens after the lock is released, so other threads do not wait on the database;
    // the generation was read under the lock.
    auto comando = std::make_unique<ComandoPreparado>(transacao, sql);
    comando->geracao = geracao;
    return comando;
}

void CacheComandos::devolve(std::unique_ptr<ComandoPreparado> comando)
{
    if (!comando || !comando->podeSerGuardado())
        return;
    // Declared before the lock guard, so a dropped statement is destroyed after the mutex is
    // released.
    std::unique_ptr<ComandoPreparado> descartado;
    const std::lock_guard trava(m_trava);
    if (comando->geracao != m_geracao) {
        descartado = std::move(comando);
        return;
    }
    if (m_livres.size() >= kMaximo) {
        descartado = std::move(m_livres.front());
        m_livres.pop_front();
    }
    m_livres.push_back(std::move(comando));
}

void CacheComandos::esvazia()
{
    // The swapped-out statements are destroyed when this function ends, after the inner lock scope
    // has closed.
    std::deque<std::unique_ptr<ComandoPreparado>> livres;
    {
        const std::lock_guard trava(m_trava);
        livres.swap(m_livres);
        ++m_geracao;
    }
}

size_t CacheComandos::quantidade() const
{
    const std::lock_guard trava(m_trava);
    return m_livres.size();
}

}  // namespace tarvo::db
