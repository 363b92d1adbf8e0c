#pragma once

#include <QString>

namespace tarvo::db {

// Where the database is and how to attach to it. An empty `servidor` means the embedded
// engine on the local file `caminhoBanco`; otherwise "servidor:caminhoBanco" on a server.
struct ParametrosConexao {
    QString servidor;
    QString caminhoBanco;
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;
    int esperaBloqueioSegundos = 5;  // how long a transaction waits for a row locked elsewhere
    int tempoConexaoSegundos = 10;   // how long attaching to a server may take

    QString nomeBanco() const
    {
        const QString caminho = caminhoBanco.trimmed();
        const QString host = servidor.trimmed();
        return host.isEmpty() ? caminho : host + QLatin1Char(':') + caminho;
    }
};

}  // namespace tarvo::db
