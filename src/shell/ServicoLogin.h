#pragma once

#include <QString>

namespace tarvo {

class TDM;

// The checks behind the login window: the user by exact name (in a group), the password,
// the context values and the remembered name. Messages go through the DM's interaction.
class ServicoLogin {
public:
    enum class Resultado { Entrou, UsuarioNaoCadastrado, SenhaInvalida, Erro };

    explicit ServicoLogin(TDM& dm) : m_dm(dm) {}

    // The last user name that logged in here (cnfquiral.ini), trimmed.
    QString usuarioSalvo() const;

    // The name is matched exactly as typed; the stored password is compared trimmed with
    // the typed one as typed. On success the context holds the user and the name is
    // remembered.
    Resultado Entrar(const QString& usuario, const QString& senha);

    // Giving up: the connection is closed.
    void Cancelar();

private:
    TDM& m_dm;
};

}  // namespace tarvo
