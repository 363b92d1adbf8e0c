#pragma once

#include "shell/ui/TfrmCadNovo.h"
#include "viagens/CadastroViagens.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace tarvo::ui {

class TFrameViews;

// "Cadastro de Viagem": the company's trips and, once a trip is saved, its expense and
// receipt entries. The rules live in viagens::CadastroViagens.
class TfrmCadViagem : public TfrmCadNovo {
    Q_OBJECT
public:
    explicit TfrmCadViagem(TDM& dm, QWidget* parent = nullptr);
    ~TfrmCadViagem() override;

    // The look-ups' choices.
    void InsereMotorista(int codigo);
    void InsereVeiculo(int codigo);
    void InsereCentroCusto(const QString& conta);
    void InsereProduto(int codigo);

private:
    QGroupBox* criaDadosViagem();
    QGroupBox* criaLancamentos();
    void confereMotorista();
    void confereVeiculo();
    void mostraViagem();
    void novoLancamento();
    void salvaLancamento();
    void mostraLancamento();
    void releLancamentos();
    int codViagem();

    TDM& m_dm;
    viagens::CadastroViagens m_cadastro;
    TFrameViews* m_views;
    std::optional<viagens::Lancamento> m_lancamento;
    int m_viagemMostrada = -1;  // the trip whose entries the panel shows

    QLineEdit* m_motorista;
    QLabel* m_nomeMotorista;
    QLineEdit* m_veiculo;
    QLabel* m_placa;
    QGroupBox* m_painelLancamento;
    QLineEdit* m_conta;
    QLabel* m_descricaoConta;
    QLineEdit* m_produto;
    QLabel* m_nomeProduto;
    QLineEdit* m_valor;
    QLineEdit* m_quantidade;
    QComboBox* m_dc;
    QComboBox* m_especie;
    QTableWidget* m_lancamentos;
};

}  // namespace tarvo::ui
