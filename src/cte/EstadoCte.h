#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvo::db {
class Conexao;
class DataSet;
}  // namespace tarvo::db

namespace tarvo::cte {

// The status columns of one CTE row, as stored.
struct StatusCte {
    QVariant numero;
    QString chave;              // ENVIO_CHAVE
    QString statusTransmitida;  // ENVIO_STATUS_TRANSMITIDA
    QString statusRecebido;     // ENVIO_STATUS_RECEBIDO
    QString statusCancelado;    // ENVIO_STATUS_CANCELADO
    QString statusEmail;        // ENVIO_STATUS_EMAIL
    QString protocolo;          // PROTOCOLO
    QString justificativa;      // JUSTIFICA_CANCEL

    // From any source of column values (a data set row, a query row, a map).
    static StatusCte de(const std::function<QVariant(const QString& coluna)>& valor);
    // The current row (or the row being edited) of a data set holding the CTE columns.
    static StatusCte doDataSet(const db::DataSet& dados);
    // The row of a CT-e of a company read from the database; throws when there is none.
    static StatusCte doBanco(db::Conexao& conexao, int codigo, int codEmpresa);

    bool temNumero() const;
    bool temChave() const;
    bool temProtocolo() const;
    bool transmitido() const;  // ENVIO_STATUS_TRANSMITIDA = "S"
    bool autorizado() const;   // transmitted, received and with protocol
    bool cancelado() const;    // ENVIO_STATUS_CANCELADO = "S" (cancelled or invalidated)
    bool inutilizado() const;  // cancelled mark with the justification "INUTILIZADA"
};

// The life cycle of a CT-e. The marks of cancellation and invalidation end it, so they are
// tested first; then the columns decide in the order of the cycle.
enum class EstadoCte { SemNumero, Numerado, ChaveSemStatus, Transmitido, Autorizado, Cancelado, Inutilizado };

EstadoCte estadoCte(const StatusCte& status);

// What the operator may do with a CT-e in a state.
bool podeAlterar(const StatusCte& status);  // the "Alterar" button: refused once transmitted
bool podeExcluir(const StatusCte& status);  // only while it has no number
bool podeEnviar(const StatusCte& status);   // unnumbered or numbered (sent again with its number)
bool podeInutilizar(const StatusCte& status);
bool podeCancelar(const StatusCte& status);  // authorized and not cancelled

// The icons of the list's status cell, left to right, each at its offset in pixels from the
// cell's left edge.
enum class IconeStatus { Pare, Transmitido, Cancelado, Email, Alerta };
struct IconePosicionado {
    IconeStatus icone;
    int deslocamento;
    bool operator==(const IconePosicionado&) const = default;
};
std::vector<IconePosicionado> iconesStatus(const StatusCte& status);

// The literal that marks an invalidated number in JUSTIFICA_CANCEL.
inline const QString JustificativaInutilizada = QStringLiteral("INUTILIZADA");

}  // namespace tarvo::cte
