#pragma once

#include "db/ParametrosConexao.h"

#include <QString>
#include <functional>

class QIODevice;

namespace tarvo::backup {

// Firebird's services manager of a connection's server (embedded when it names none), with the
// connection's own user and password. The restore is fed from a device of this workstation, so
// it does not depend on the server's disk.
class ServicoFirebird {
public:
    using Linha = std::function<void(const QString& linha)>;

    explicit ServicoFirebird(db::ParametrosConexao parametros);

    // Backup of the connection's database into the file `arquivo`, written by the engine itself:
    // for the embedded engine only (a server would write on its own disk). Every verbose line
    // goes to `linha`.
    void backup(const QString& arquivo, const Linha& linha);

    // Restore of `origem` into the database file `caminho` on the same server: a new one, or with
    // `substitui` in place of an existing one. Every verbose line goes to `linha`.
    void restaura(QIODevice& origem, const QString& caminho, const Linha& linha, bool substitui = false);

private:
    db::ParametrosConexao m_parametros;
};

}  // namespace tarvo::backup
