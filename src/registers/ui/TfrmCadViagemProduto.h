#pragma once

#include "registers/UnidadesProdutos.h"
#include "registers/ui/TfrmCadastroSimples.h"

class QLineEdit;
class QPushButton;

namespace tarvo::ui {

// "Cadastro de Produto": one trip product with its unit (typed by code, looked up with F2 or
// the search button, or registered with the add button while the product is being edited).
class TfrmCadViagemProduto : public TfrmCadastroSimples {
    Q_OBJECT
public:
    explicit TfrmCadViagemProduto(TDM& dm, QWidget* parent = nullptr);

    CadastroViagemProduto& cadastro() { return m_cadastro; }

public slots:
    void InsereProduto(int CodPro);
    // Fills the unit's code and name boxes.
    void InsereUnidade(int CodUnidade);

protected:
    void aoNovo() override;
    QWidget* primeiraEntrada() const override;
    bool salva() override;
    void abreConsulta() override;
    void aposBotoes(bool editavel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abreConsultaUnidade();
    void abreCadastroUnidade();
    void aoSairDaUnidade();

    CadastroViagemProduto m_cadastro;
    QLineEdit* m_codigo;
    QLineEdit* m_nome;
    QLineEdit* m_unidade;
    QLineEdit* m_nomeUnidade;
    QPushButton* m_buscaUnidade;
    QPushButton* m_incluiUnidade;
};

}  // namespace tarvo::ui
