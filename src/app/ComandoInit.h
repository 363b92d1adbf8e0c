#pragma once

#include "shell/InstalacaoAplicacao.h"

#include <QString>

namespace tarvo {

// "tarvo init": creates or upgrades the application home and its database. The new
// database's administrator comes from TARVO_ADMIN_USUARIO / TARVO_ADMIN_SENHA or, on a
// terminal, from a prompt.
int executaComandoInit(const QString& pastaAplicacao, const QString& pastaRefData);

// The administrator of a new database: TARVO_ADMIN_USUARIO / TARVO_ADMIN_SENHA, else asked on
// the terminal; throws std::runtime_error without either.
Administrador pedeAdministrador();

}  // namespace tarvo
