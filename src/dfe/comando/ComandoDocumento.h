#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace tarvo {
class TDM;
class Interacao;
class TDFeSSL;
}  // namespace tarvo

namespace tarvo::dfe {

class OperadorComando;

// A document's row as far as the outcome of an action is concerned.
struct EstadoDocumento {
    bool autorizado = false;
    bool cancelado = false;
    bool inutilizado = false;
};

// What an action needs to tell whether it did what was asked.
struct DesfechoAcao {
    const OperadorComando& operador;
    EstadoDocumento antes;
    EstadoDocumento depois;
};

struct AcaoDocumento {
    std::function<void(int cod)> executa;
    // Whether it was done; without one, done is no error shown and no question answered no.
    std::function<bool(const DesfechoAcao&)> feito;
};

// A family's actions on the open home of a command, its company already chosen.
class FamiliaComando {
public:
    virtual ~FamiliaComando() = default;
    virtual AcaoDocumento acao(const QString& nome) = 0;
    virtual EstadoDocumento estado(int cod) = 0;
    // The transport of the family's exchanges: the cause and the kind of a failure.
    virtual const TDFeSSL& ssl() const = 0;
};

// What a family's command is: "tarvo [--home DIR] <nome> <acao> --empresa N [--cod N]
// [--sim|--nao] [--arquivo F]".
struct DefinicaoComando {
    QString nome;              // "cte"
    QString descricao;         // of the help text
    QString tituloErro;        // the title of an unexpected error's message
    QString descricaoCod;      // of the --cod option
    QStringList acoes;         // the action names, in the help's order
    QStringList semDocumento;  // actions that take no --cod
    std::function<std::unique_ptr<FamiliaComando>(TDM& dm, OperadorComando& operador)> abre;
};

// Opens the command's home with `operador` as the data module's operator and runs `executa`
// on it; the exit code of a home that cannot be opened otherwise.
using AbreHomeComando =
    std::function<int(const QString& home, Interacao& operador, const std::function<int(TDM&)>& executa)>;

// Runs one action of a family without windows. Exit codes as in shell/CodigosSaida.h.
int executaComandoDocumento(const QStringList& argumentos, const DefinicaoComando& definicao,
                            const AbreHomeComando& abreHome);

}  // namespace tarvo::dfe
