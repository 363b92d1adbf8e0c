#pragma once

#include "db/ParametrosConexao.h"

#include <QString>

namespace tarvo {

// The database location of cnfquiral.ini (section ConfiguracaoLocal). The password is a
// setting too: TARVO_DB_SENHA in the environment, else the key SenhaBanco (the embedded
// engine needs none).
struct ConfiguracaoLocal {
    QString servidor;
    QString caminhoBanco;
    QString senhaBanco;
    // Asked before a new company is registered: the key SenhaAdministrador, the installation's
    // own password when the key is missing or empty.
    QString senhaAdministrador;

    static ConfiguracaoLocal le(const QString& pastaAplicacao);
    void grava(const QString& pastaAplicacao) const;
    db::ParametrosConexao conexao() const;
};

}  // namespace tarvo
