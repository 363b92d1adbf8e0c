/*
 * Declares the unit-of-measure register window: a TfrmCadastroSimples descendant that owns its
 * CadastroUnidadeMedida and two line edits for the unit's code and description, plus a public slot
 * that takes a unit code.
 */
#pragma once

#include "registers/UnidadesProdutos.h"
#include "registers/ui/TfrmCadastroSimples.h"

class QLineEdit;

namespace tarvo::ui {

// "Cadastro da Unidade de Medida": one unit of the trip products.
class TfrmCadUnidade : public TfrmCadastroSimples {
    Q_OBJECT
public:
    explicit TfrmCadUnidade(TDM& dm, QWidget* parent = nullptr);

    CadastroUnidadeMedida& cadastro() { return m_cadastro; }

public slots:
    void InsereUnidade(int CodUnidade);

protected:
    void aoNovo() override;
    QWidget* primeiraEntrada() const override;
    bool salva() override;
    void abreConsulta() override;

private:
    CadastroUnidadeMedida m_cadastro;
    QLineEdit* m_codigo;
    QLineEdit* m_descricao;
};

}  // namespace tarvo::ui
