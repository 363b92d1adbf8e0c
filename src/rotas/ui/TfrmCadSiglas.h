#pragma once

#include "rotas/CadastroSiglas.h"
#include "shell/ui/TfrmCadNovo.h"

namespace tarvo::ui {

// "Cadastro de Siglas": the company's place abbreviations with description and address.
class TfrmCadSiglas : public TfrmCadNovo {
    Q_OBJECT
public:
    explicit TfrmCadSiglas(TDM& dm, QWidget* parent = nullptr);
    ~TfrmCadSiglas() override;

private:
    rotas::CadastroSiglas m_cadastro;
};

}  // namespace tarvo::ui
