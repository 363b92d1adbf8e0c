#pragma once

#include "db/ParametrosConexao.h"

#include <QString>
#include <functional>

namespace tarvo::backup {

// The backup of a database on a server, made on this workstation by Firebird's gbak as a child
// process: it reads the database as a client and writes the backup file here. The server's own
// backup service cannot do both at once: Firebird 3 refuses verbose output when the backup is
// streamed through the service, and without streaming the file would land on the server's disk.
// The user and password go through the environment, never the command line.
class BackupCliente {
public:
    using Linha = std::function<void(const QString& linha)>;

    explicit BackupCliente(db::ParametrosConexao parametros);

    void backup(const QString& arquivo, const Linha& linha);

private:
    db::ParametrosConexao m_parametros;
};

}  // namespace tarvo::backup
