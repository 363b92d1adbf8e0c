#pragma once

#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/empresa/CadastroEmpresa.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

class VinculoCampos;

// "Cadastro de Empresas": the three-step company registration wizard. Step 1 edits the
// EMPRESA row and is checked before "&Avançar" leaves it; steps 2 and 3 hold the issuing
// parameters; "&Concluir" saves everything and closes the wizard.
class TfrmAssistenteEmpresa : public QDialog {
    Q_OBJECT
public:
    // CodigoEmpresa 0 registers a new company.
    TfrmAssistenteEmpresa(TDM& dm, int CodigoEmpresa, QWidget* parent = nullptr);
    ~TfrmAssistenteEmpresa() override;

    int CodigoEmpresa() const { return m_cadastro.CodigoEmpresa(); }

    // Folder of the certificate store the certificate button lists (the user's personal store).
    QString pastaCertificados = seguranca::RepositorioCertificados::PastaBasePadrao();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* criaPasso1();
    QWidget* criaPasso2();
    QWidget* criaPasso3();
    void mostraParametros();
    void leParametros();
    void mostraPasso(int passo);
    void avancar();
    void voltar();
    void concluir();
    void escolheCertificado();
    void escolhePastaBase();

    TDM& m_dm;
    empresa::CadastroEmpresa m_cadastro;
    std::unique_ptr<VinculoCampos> m_vinculo;

    QLabel* lblPasso;
    QStackedWidget* paginas;
    QPushButton* btnVoltar;
    QPushButton* btnAvancar;
    QPushButton* btnConcluir;

    QLineEdit* edtCnpj;
    QLineEdit* edtRazao;
    QLineEdit* edtEndereco;
    QLineEdit* edtNumero;
    QLineEdit* edtBairro;
    QComboBox* cbCidade;

    QLineEdit* edtCertificado;
    QLineEdit* edtSenha;
    QLineEdit* edtRNTRC;
    QLineEdit* edtCIOT;
    QSpinBox* spnSerieCte;
    QSpinBox* spnNumeroCte;
    QSpinBox* spnSerieMdfe;
    QSpinBox* spnNumeroMdfe;
    QComboBox* cbAmbiente;
    QLineEdit* edtLocalBase;
    QSpinBox* spnSerieCteOs;
    QSpinBox* spnNumeroCteOs;
    QLineEdit* edtRegEstadual;
    QLineEdit* edtTAF;

    QPlainTextEdit* memoObservacao;
    QComboBox* cbUtilizaSeguro;
};

// Opens the wizard modally for a new company.
void NovaEmpresa(TDM& dm, QWidget* parent = nullptr);
// Opens the wizard modally for the company `Cod`.
void EditarEmpresa(TDM& dm, int Cod, QWidget* parent = nullptr);

}  // namespace tarvo::ui
