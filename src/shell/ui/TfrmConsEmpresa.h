#pragma once

#include "shell/ui/ConsultasAcesso.h"
#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// The look-up of consultas::empresas(); the chosen row comes out of `escolhido`.
class TfrmConsEmpresa : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsEmpresa(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr)
        : TfrmConsNovos(conexao, interacao, consultas::empresas(), parent)
    {
    }
};

}  // namespace tarvo::ui
