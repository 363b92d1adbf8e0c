/*
 * Reads the status columns of a CTE row from a data set, a query or any column source. From them
 * it derives the CT-e's state, the actions allowed and the icons of the list's status cell. Every
 * predicate works on StatusCte alone, so the same rules apply to the list's row, the row being
 * edited and a row read fresh from the database. A fixed order of tests chooses the state, and the
 * checks for sending, invalidating and cancelling go through it.
 */
#include "cte/EstadoCte.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/DataSet.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"

namespace tarvo::cte {

namespace {
// Only an exact "S" after trimming counts as marked; empty, null or "s" count as unmarked.
bool marcado(const QString& coluna)
{
    return coluna.trimmed() == QLatin1String("S");
}
}  // namespace

StatusCte StatusCte::de(const std::function<QVariant(const QString& coluna)>& valor)
{
    StatusCte s;
    s.numero = valor(QStringLiteral("NUMERO"));
    s.chave = valor(QStringLiteral("ENVIO_CHAVE")).toString();
    s.statusTransmitida = valor(QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).toString();
    s.statusRecebido = valor(QStringLiteral("ENVIO_STATUS_RECEBIDO")).toString();
    s.statusCancelado = valor(QStringLiteral("ENVIO_STATUS_CANCELADO")).toString();
    s.statusEmail = valor(QStringLiteral("ENVIO_STATUS_EMAIL")).toString();
    s.protocolo = valor(QStringLiteral("PROTOCOLO")).toString();
    s.justificativa = valor(QStringLiteral("JUSTIFICA_CANCEL")).toString();
    return s;
}

StatusCte StatusCte::doDataSet(const db::DataSet& dados)
{
    return de([&dados](const QString& coluna) { return dados.valor(coluna); });
}

// Reads inside its own transaction, committed only after the row is read; with no row it throws
// ErroBanco naming the code.
StatusCte StatusCte::doBanco(db::Conexao& conexao, int codigo, int codEmpresa)
{
    db::Transacao transacao(conexao);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral(
        "SELECT NUMERO, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, ENVIO_STATUS_CANCELADO, "
        "ENVIO_STATUS_EMAIL, PROTOCOLO, JUSTIFICA_CANCEL FROM CTE WHERE COD = :COD AND COD_EMP = :COD_EMP"));
    consulta.defineParametro(QStringLiteral("COD"), codigo);
    consulta.defineParametro(QStringLiteral("COD_EMP"), codEmpresa);
    consulta.executa();
    if (!consulta.proximo())
        throw db::ErroBanco(QStringLiteral("CT-e %1 não encontrado.").arg(codigo));
    StatusCte status = de([&consulta](const QString& coluna) { return consulta.valor(coluna); });
    transacao.commit();
    return status;
}

bool StatusCte::temNumero() const
{
    // A null or invalid NUMERO means no number, so an unsaved row counts as SemNumero.
    return !numero.isNull() && numero.isValid();
}
bool StatusCte::temChave() const
{
    return !chave.trimmed().isEmpty();
}
bool StatusCte::temProtocolo() const
{
    return !protocolo.trimmed().isEmpty();
}
bool StatusCte::transmitido() const
{
    return marcado(statusTransmitida);
}
bool StatusCte::autorizado() const
{
    return transmitido() && marcado(statusRecebido) && temProtocolo();
}
bool StatusCte::cancelado() const
{
    return marcado(statusCancelado);
}
bool StatusCte::inutilizado() const
{
    return cancelado() && justificativa == JustificativaInutilizada;
}

// For example, a cancelled mark with JUSTIFICA_CANCEL "INUTILIZADA" gives Inutilizado even for an
// authorized row. A transmitted row missing the received mark or the protocol falls through to
// Transmitido.
EstadoCte estadoCte(const StatusCte& s)
{
    if (s.inutilizado())
        return EstadoCte::Inutilizado;
    if (s.cancelado())
        return EstadoCte::Cancelado;
    if (!s.temNumero())
        return EstadoCte::SemNumero;
    if (!s.temChave())
        return EstadoCte::Numerado;
    if (!s.transmitido())
        return EstadoCte::ChaveSemStatus;
    if (s.autorizado())
        return EstadoCte::Autorizado;
    return EstadoCte::Transmitido;
}

bool podeAlterar(const StatusCte& s)
{
    return !s.transmitido() && !s.inutilizado();
}

bool podeExcluir(const StatusCte& s)
{
    return !s.temNumero();
}

bool podeEnviar(const StatusCte& s)
{
    const EstadoCte e = estadoCte(s);
    return e == EstadoCte::SemNumero || e == EstadoCte::Numerado;
}

bool podeInutilizar(const StatusCte& s)
{
    return estadoCte(s) == EstadoCte::Numerado;
}

bool podeCancelar(const StatusCte& s)
{
    return estadoCte(s) == EstadoCte::Autorizado;
}

// Example: a row that is transmitted and e-mailed, with a key and no protocol, gives Transmitido
// at 5, Email at 23 and Alerta at 77. A row not transmitted shows only the stop icon, even when
// marked cancelled.
std::vector<IconePosicionado> iconesStatus(const StatusCte& s)
{
    if (s.inutilizado())
        return {{IconeStatus::Cancelado, 41}};
    if (!s.transmitido())
        return {{IconeStatus::Pare, 5}};
    std::vector<IconePosicionado> icones{{IconeStatus::Transmitido, 5}};
    if (s.cancelado())
        icones.push_back({IconeStatus::Cancelado, 41});
    if (marcado(s.statusEmail))
        icones.push_back({IconeStatus::Email, 23});
    if (!s.temProtocolo() && s.temChave())
        icones.push_back({IconeStatus::Alerta, 77});
    return icones;
}

}  // namespace tarvo::cte
