#pragma once

namespace tarvo::db {

class Conexao;

// A read-committed transaction on a connection. A row locked by another transaction is
// waited for at most the connection's lock time-out, then the statement fails with a lock
// error. A transaction still active when destroyed is rolled back.
class Transacao {
public:
    // A read-only transaction may stay open for long (a list read as it scrolls): Firebird
    // treats it as already committed and it holds no old record versions back.
    enum class Modo { LeituraEscrita, SomenteLeitura };
    explicit Transacao(Conexao& conexao, Modo modo = Modo::LeituraEscrita);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void inicia();
    void commit();
    void rollback();
    bool ativa() const { return m_handle != 0; }

    // The usual short-transaction opening: commit what is still active, then start.
    void reinicia();

    Conexao& conexao() { return m_conexao; }
    unsigned int* handle() { return &m_handle; }

private:
    Conexao& m_conexao;
    Modo m_modo;
    unsigned int m_handle = 0;
};

}  // namespace tarvo::db
