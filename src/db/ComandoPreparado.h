#pragma once

#include <QString>
#include <QStringList>
#include <ibase.h>
#include <vector>

namespace tarvo::db {

class Transacao;

// The description of a statement's input or output columns.
struct Descritor {
    XSQLDA* sqlda = nullptr;

    Descritor() = default;
    ~Descritor();
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    void aloca(int n);
    int usados() const { return sqlda ? sqlda->sqld : 0; }
    XSQLVAR& var(int i) const { return sqlda->sqlvar[i]; }
};

// A statement prepared on the connection with its descriptions and row buffers. It belongs to
// the attachment, not to the transaction it was prepared in, so it may run again in any later
// transaction of the same connection.
class ComandoPreparado {
public:
    ComandoPreparado(Transacao& transacao, const QString& sql);
    ~ComandoPreparado();
    ComandoPreparado(const ComandoPreparado&) = delete;
    ComandoPreparado& operator=(const ComandoPreparado&) = delete;

    const QString& sql() const { return m_sql; }
    const QStringList& nomesParametros() const { return m_nomes; }
    int tipo() const { return m_tipo; }
    bool ehConsulta() const;
    bool ehDefinicao() const;  // DDL: changes the structure other statements were prepared on
    bool podeSerGuardado() const;

    isc_stmt_handle* handle() { return &m_stmt; }
    Descritor& entrada() { return m_entrada; }
    const Descritor& saida() const { return m_saida; }
    Descritor& saida() { return m_saida; }
    // The input column as the database described it: each run rewrites the type, length,
    // scale and character set of its values into the descriptor.
    const XSQLVAR& entradaDescrita(int i) const { return m_entradaDescrita[size_t(i)]; }
    bool nulo(int coluna) const { return m_nulos[size_t(coluna)] < 0; }

    void fechaCursor();

    unsigned geracao = 0;  // of the connection's statement cache that made it

private:
    void descreveSaida();
    void descreveEntrada();
    void leTipo();
    void preparaBuffers();
    void libera();

    QString m_sql;
    QStringList m_nomes;
    isc_stmt_handle m_stmt = 0;
    int m_tipo = 0;
    Descritor m_entrada;
    Descritor m_saida;
    std::vector<XSQLVAR> m_entradaDescrita;
    std::vector<QByteArray> m_buffers;
    std::vector<short> m_nulos;
};

}  // namespace tarvo::db
