#pragma once

#include "integracao/contabil/ConfiguracaoContabil.h"

#include <QDialog>

class QLineEdit;

namespace tarvo::contabil {

// Where the accounting server is and how to sign in. An empty password keeps the stored one.
class TfrmConfigContabil : public QDialog {
public:
    TfrmConfigContabil(const ConfiguracaoContabil& atual, const QString& tipo, QWidget* pai = nullptr);

    ConfiguracaoContabil configuracao() const;

private:
    ConfiguracaoContabil m_atual;
    QLineEdit* edtEndereco;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QLineEdit* edtAcessoEmp;
    QLineEdit* edtArquivoCA;
};

}  // namespace tarvo::contabil
