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
    // The key under which secrets are stored encrypted in the database (key ChaveSegredos,
    // Base64 of 32 bytes): the same on every workstation of one database.
    QString chaveSegredos;

    static ConfiguracaoLocal le(const QString& pastaAplicacao);
    void grava(const QString& pastaAplicacao) const;
    // Writes only the key of secrets; the file becomes readable by its owner alone.
    static void gravaChaveSegredos(const QString& pastaAplicacao, const QString& chave);
    db::ParametrosConexao conexao() const;
};

}  // namespace tarvo
