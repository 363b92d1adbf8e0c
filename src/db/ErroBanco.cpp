/*
 * Builds a database error whose std::runtime_error text is the message, followed by a newline and
 * the server's detail only when there is one; both parts also stay readable separately.
 */
#include "db/ErroBanco.h"

namespace tarvo::db {

namespace {
QString textoCompleto(const QString& mensagem, const QString& detalhe)
{
    return detalhe.isEmpty() ? mensagem : mensagem + QLatin1Char('\n') + detalhe;
}
}  // namespace

ErroBanco::ErroBanco(const QString& mensagem, Tipo tipo, const QString& detalheServidor)
    : std::runtime_error(textoCompleto(mensagem, detalheServidor).toStdString()),
      m_mensagem(mensagem),
      m_detalhe(detalheServidor),
      m_tipo(tipo)
{
}

}  // namespace tarvo::db
