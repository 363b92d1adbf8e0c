#pragma once

#include "db/DataSet.h"
#include "email/externo/ArquivosEnvioExterno.h"

#include <QString>

namespace tarvo {
class TDM;
class TFiscMail;
}  // namespace tarvo

namespace tarvo::email {

class EnvioEmailExterno;

// The company's mail settings (the SMTP_ columns of its PARAMETROS row) as the settings
// window edits and tests them.
class ConfiguracaoEmail {
public:
    ConfiguracaoEmail(TDM& dm, EnvioEmailExterno& externo);

    db::DataSet& parametros() { return m_parametros; }

    // The row of the selected company; a company without one gets a new row to fill in.
    void abre();
    // After the operator leaves the address box: offers the provider's defaults.
    void enderecoInformado();
    // Posts the row being edited or inserted.
    void salva();
    // Drops unsaved edits and closes.
    void fecha();
    // Sends the test message to `retorno` with the settings as they are on screen; false
    // (after the message) when the address is unusable.
    bool testaEnvio(const QString& retorno);

private:
    QString texto(const char* campo) const;
    ContaEnvioExterno contaNaTela() const;

    TDM& m_dm;
    EnvioEmailExterno& m_externo;
    db::DataSet m_parametros;
};

}  // namespace tarvo::email
