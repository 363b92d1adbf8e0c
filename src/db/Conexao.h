#pragma once

#include "db/ParametrosConexao.h"

#include <QVariant>
#include <memory>

namespace tarvo::db {

class CacheComandos;
class Transacao;

// One attachment to the database. Several transactions may run on it independently
// (general work, parameters, numbering), each committed or rolled back on its own.
class Conexao {
public:
    explicit Conexao(ParametrosConexao parametros);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    void conecta();
    void desconecta();
    bool conectada() const { return m_handle != 0; }

    const ParametrosConexao& parametros() const { return m_parametros; }
    void defineParametros(const ParametrosConexao& parametros);

    // Creates an empty UTF8 database at the parameters' location (the file must not exist).
    static void criaBanco(const ParametrosConexao& parametros);

    // Drops the attached database (its file is removed) and detaches.
    void apagaBanco();

    // Runs one statement in a transaction of its own and commits it.
    void executa(const QString& sql, const QVariantMap& parametros = {});

    unsigned int* handle() { return &m_handle; }

    // The statements already prepared on this attachment.
    CacheComandos& comandos() { return *m_comandos; }

private:
    ParametrosConexao m_parametros;
    unsigned int m_handle = 0;
    std::unique_ptr<CacheComandos> m_comandos;
};

}  // namespace tarvo::db
