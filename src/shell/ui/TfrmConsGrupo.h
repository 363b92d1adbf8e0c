#pragma once

#include "shell/ui/ConsultasAcesso.h"
#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// The look-up of consultas::grupos(); the chosen row comes out of `escolhido`.
class TfrmConsGrupo : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsGrupo(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr)
        : TfrmConsNovos(conexao, interacao, consultas::grupos(), parent)
    {
    }
};

}  // namespace tarvo::ui
