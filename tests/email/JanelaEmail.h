#pragma once

#include "ApoioEnvioExterno.h"

#include "email/ComponenteEmail.h"
#include "engine/email/TFiscMail.h"
#include "shell/login/JanelaComBanco.h"

namespace tarvo::teste {

// A mail window of company 1 on the real database: the mail component trusts the test
// PKI and the home holds the sender program.
template <typename Janela>
class JanelaEmail : public JanelaComBanco<Janela> {
protected:
    void SetUp() override
    {
        JanelaComBanco<Janela>::SetUp();
        contexto().vCodEmpresa = 1;
        email::EnviaEmail(*this->dm).Servidor.ArquivoCA = pastaPki() + QStringLiteral("/ca.pem");
        instalaRemetente(this->home.pasta());
    }
};

}  // namespace tarvo::teste
