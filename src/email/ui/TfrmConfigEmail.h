#pragma once

#include "email/ConfiguracaoEmail.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

class VinculoCampos;

// "Configurações de Email SMTP": the company's mail settings, saved to its PARAMETROS row,
// and a test message to a return address.
class TfrmConfigEmail : public QDialog {
    Q_OBJECT
public:
    TfrmConfigEmail(TDM& dm, QWidget* parent = nullptr);
    ~TfrmConfigEmail() override;

    static void ShowConfigEmail(TDM& dm, QWidget* parent = nullptr);

    email::ConfiguracaoEmail& configuracao() { return m_configuracao; }

    void done(int resultado) override;

private:
    void montaTela();
    void salvar();
    void testar();

    TDM& m_dm;
    std::unique_ptr<email::EnvioEmailExterno> m_externo;
    email::ConfiguracaoEmail m_configuracao;
    VinculoCampos* m_vinculo;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_emailRetorno = nullptr;
};

}  // namespace tarvo::ui
