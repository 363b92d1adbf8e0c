#pragma once

#include "integracao/contabil/ServidorContabil.h"

#include <functional>

namespace tarvo::contabil {

// The company's settings and its access token for a run of operations. The settings file is
// read again whenever the token changes, so the file stays the one source of the token.
class SessaoContabil {
public:
    // Throws ErroSegredo when the stored password cannot be read.
    SessaoContabil(const QString& pastaAplicacao, int codEmpresa, ServidorContabil& servidor);

    const ConfiguracaoContabil& configuracao() const { return m_configuracao; }
    ServidorContabil& servidor() { return m_servidor; }

    // A new token when there is none or it expires within a minute (or always, with `forcar`),
    // written to the settings file.
    RespostaContabil ValidaGeraTokenIni(bool forcar = false);

    // Runs an operation with a valid token; when the server refuses the token, renews it once and
    // runs the operation once more. Never more than that.
    RespostaContabil comToken(const std::function<RespostaContabil(const ConfiguracaoContabil&)>& operacao);

private:
    QString m_pastaAplicacao;
    int m_codEmpresa;
    ServidorContabil& m_servidor;
    ConfiguracaoContabil m_configuracao;
};

}  // namespace tarvo::contabil
