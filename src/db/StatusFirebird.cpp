/*
 * Turns a client-library status vector into an ErroBanco: the vector's error codes choose the
 * kind, the kind chooses the Portuguese text added to the context, and the client library's own
 * messages become the server detail.
 */
#include "db/StatusFirebird.h"

#include <QStringList>

namespace tarvo::db {

namespace {

ErroBanco::Tipo tipoDoStatus(const ISC_STATUS* status)
{
    // Reads the vector as pairs of argument type and value, looking only at error codes; the first
    // code that matches a kind decides it, and when none matches the kind is Geral.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS argumento = *p++;
        if (argumento == isc_arg_end)
            break;
        const ISC_STATUS valor = *p++;
        if (argumento != isc_arg_gds)
            continue;
        switch (valor) {
            case isc_lock_conflict:
            case isc_update_conflict:
            case isc_lock_timeout:
            case isc_deadlock:
                return ErroBanco::Tipo::Bloqueio;
            case isc_unique_key_violation:
            case isc_no_dup:
                return ErroBanco::Tipo::ChaveDuplicada;
            case isc_network_error:
            case isc_unavailable:
            case isc_io_error:
            case isc_login:
            case isc_bad_db_format:
                return ErroBanco::Tipo::Conexao;
            default:
                break;
        }
    }
    return ErroBanco::Tipo::Geral;
}

QString textoDoServidor(const ISC_STATUS* status)
{
    QStringList linhas;
    const ISC_STATUS* vetor = status;
    char buffer[1024];
    // fb_interpret moves vetor forward and writes one message per call; each message becomes one
    // line of the detail.
    while (fb_interpret(buffer, sizeof buffer, &vetor) > 0)
        linhas << QString::fromUtf8(buffer);
    return linhas.join(QLatin1Char('\n'));
}

QString mensagemDoTipo(ErroBanco::Tipo tipo, const QString& contexto)
{
    switch (tipo) {
        case ErroBanco::Tipo::Bloqueio:
            return contexto + QStringLiteral(": o registro está em uso por outra estação. Tente novamente.");
        case ErroBanco::Tipo::ChaveDuplicada:
            return contexto + QStringLiteral(": já existe um registro com esta chave.");
        default:
            return contexto;
    }
}

}  // namespace

void verificaStatus(const ISC_STATUS* status, const QString& contexto)
{
    // An error shows as 1 in the first slot and a non-zero code in the second; any other vector
    // returns without throwing.
    if (status[0] != 1 || status[1] == 0)
        return;
    const ErroBanco::Tipo tipo = tipoDoStatus(status);
    throw ErroBanco(mensagemDoTipo(tipo, contexto), tipo, textoDoServidor(status));
}

}  // namespace tarvo::db
