#pragma once

#include "registers/Funcionarios.h"
#include "shell/ui/TfrmCadNovo.h"

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// The employee register ("Cadastro de Funcionários"): the drivers, shared by every company.
class TfrmCadFuncionario : public TfrmCadNovo {
    Q_OBJECT
public:
    explicit TfrmCadFuncionario(TDM& dm, QWidget* parent = nullptr);

    CadastroFuncionarios& cadastro() { return m_cadastro; }

private:
    CadastroFuncionarios m_cadastro;
};

}  // namespace tarvo::ui
