#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <mutex>

namespace tarvo::db {

class ComandoPreparado;
class Transacao;

// The statements a connection has already prepared, kept for the next query with the same
// text: preparing (allocate, prepare, describe) costs far more than running a short query.
// A statement is taken out while a query uses it and comes back when the query ends, so two
// open queries never share one. Structure changes (DDL) empty it.
class CacheComandos {
public:
    CacheComandos();
    ~CacheComandos();
    CacheComandos(const CacheComandos&) = delete;
    CacheComandos& operator=(const CacheComandos&) = delete;

    // A free statement with this text, else a newly prepared one.
    std::unique_ptr<ComandoPreparado> obtem(Transacao& transacao, const QString& sql);

    // Keeps a statement whose query ended well; the oldest go when the cache is full.
    void devolve(std::unique_ptr<ComandoPreparado> comando);

    // Drops every kept statement (before a structure change or the detach).
    void esvazia();

    size_t quantidade() const;

private:
    mutable std::mutex m_trava;
    std::deque<std::unique_ptr<ComandoPreparado>> m_livres;
    // Statements handed out before the last emptying belong to a finished attachment.
    unsigned m_geracao = 0;
};

}  // namespace tarvo::db
