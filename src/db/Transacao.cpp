/*
 * Starts, commits and rolls back one client-library transaction handle. A zero handle means no
 * transaction, so inicia does nothing while a transaction is active, and commit and rollback do
 * nothing while none is.
 */
#include "db/Transacao.h"

#include "db/Conexao.h"
#include "db/StatusFirebird.h"

#include <QByteArray>

namespace tarvo::db {

Transacao::Transacao(Conexao& conexao, Modo modo) : m_conexao(conexao), m_modo(modo) {}

Transacao::~Transacao()
{
    if (ativa()) {
        ISC_STATUS_ARRAY status;
        // The status is not checked, since throwing from a destructor would end the program.
        isc_rollback_transaction(status, &m_handle);
    }
}

void Transacao::inicia()
{
    if (ativa())
        return;
    if (!m_conexao.conectada())
        throw ErroBanco(QStringLiteral("Não há conexão com a base de dados."), ErroBanco::Tipo::Conexao);
    const auto espera = static_cast<quint32>(m_conexao.parametros().esperaBloqueioSegundos);
    // Read committed with record versions reads the latest committed version; wait with a lock
    // time-out waits up to that many seconds, sent as four bytes, low byte first, so 5 becomes 5,
    // 0, 0, 0.
    const char tpb[] = {isc_tpb_version3,
                        m_modo == Modo::SomenteLeitura ? char(isc_tpb_read) : char(isc_tpb_write),
                        isc_tpb_read_committed,
                        isc_tpb_rec_version,
                        isc_tpb_wait,
                        isc_tpb_lock_timeout,
                        4,
                        static_cast<char>(espera & 0xff),
                        static_cast<char>((espera >> 8) & 0xff),
                        static_cast<char>((espera >> 16) & 0xff),
                        static_cast<char>((espera >> 24) & 0xff)};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_conexao.handle(), static_cast<unsigned short>(sizeof tpb), tpb);
    if (status[0] == 1 && status[1] != 0)
        m_handle = 0;
    verificaStatus(status, QStringLiteral("Erro ao iniciar a transação"));
}

void Transacao::commit()
{
    if (!ativa())
        return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    verificaStatus(status, QStringLiteral("Erro ao confirmar a transação"));
}

void Transacao::rollback()
{
    if (!ativa())
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    verificaStatus(status, QStringLiteral("Erro ao desfazer a transação"));
}

void Transacao::reinicia()
{
    // commit does nothing when no transaction is active, so this also starts a first transaction.
    commit();
    inicia();
}

}  // namespace tarvo::db
