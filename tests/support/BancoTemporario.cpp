/*
 * Creates the database file inside the temporary folder, then opens one connection kept for the
 * object's life.
 */
#include "support/BancoTemporario.h"

namespace tarvo::teste {

BancoTemporario::BancoTemporario()
{
    m_parametros.caminhoBanco = m_pasta.filePath(QStringLiteral("TESTE.FDB"));
    m_parametros.esperaBloqueioSegundos = 1;
    db::Conexao::criaBanco(m_parametros);
    m_conexao = std::make_unique<db::Conexao>(m_parametros);
    m_conexao->conecta();
}

}  // namespace tarvo::teste
