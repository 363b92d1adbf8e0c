#pragma once

#include "registers/CentroCusto.h"
#include "registers/ui/TfrmCadastroSimples.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {

// "Cadastro de Centro de Custo": one account of the trip module's chart. Creating the window
// adds the default accounts that are missing.
class TfrmCadCentroCusto : public TfrmCadastroSimples {
    Q_OBJECT
public:
    explicit TfrmCadCentroCusto(TDM& dm, QWidget* parent = nullptr);

    CadastroCentroCusto& cadastro() { return m_cadastro; }

public slots:
    // Shows the account (read-only until "Alterar").
    void InsereCentroCusto(const QString& Conta);

protected:
    void aoNovo() override;
    QWidget* primeiraEntrada() const override;
    bool salva() override;
    void abreConsulta() override;

private:
    void mostraEscolhas(const EscolhasConta& escolhas);

    CadastroCentroCusto m_cadastro;
    QLineEdit* m_conta;
    QLineEdit* m_descricao;
    QComboBox* m_tipo;
    QComboBox* m_receitaDespesa;
    QComboBox* m_debitoCredito;
    QComboBox* m_identificacao;
    QComboBox* m_combustivel;
};

}  // namespace tarvo::ui
