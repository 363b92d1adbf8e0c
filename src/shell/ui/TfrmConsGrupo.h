#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// Look-up of the user groups by name; the chosen row comes out of `escolhido`.
class TfrmConsGrupo : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsGrupo(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
};

}  // namespace tarvo::ui
