#pragma once

#include <QString>
#include <stdexcept>

namespace tarvo::db {

// A failure of the database: the message says, in Portuguese, what was being done,
// followed by the server's own text.
class ErroBanco : public std::runtime_error {
public:
    enum class Tipo { Geral, Bloqueio, ChaveDuplicada, Conexao };

    ErroBanco(const QString& mensagem, Tipo tipo = Tipo::Geral, const QString& detalheServidor = {});

    QString mensagem() const { return m_mensagem; }
    QString detalheServidor() const { return m_detalhe; }
    Tipo tipo() const { return m_tipo; }
    bool bloqueio() const { return m_tipo == Tipo::Bloqueio; }
    bool chaveDuplicada() const { return m_tipo == Tipo::ChaveDuplicada; }

private:
    QString m_mensagem;
    QString m_detalhe;
    Tipo m_tipo;
};

}  // namespace tarvo::db
