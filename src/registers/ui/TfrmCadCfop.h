#pragma once

#include "registers/Cfop.h"
#include "shell/ui/TfrmCadNovo.h"

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// The CFOP register ("Cadastro de CFOP"): code and description of the fiscal operations.
class TfrmCadCfop : public TfrmCadNovo {
    Q_OBJECT
public:
    explicit TfrmCadCfop(TDM& dm, QWidget* parent = nullptr);
    ~TfrmCadCfop() override;

    CadastroCfop& cadastro() { return m_cadastro; }

private:
    CadastroCfop m_cadastro;
};

}  // namespace tarvo::ui
