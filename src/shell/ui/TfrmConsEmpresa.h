#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// Look-up of the companies by legal name; the chosen row comes out of `escolhido`.
class TfrmConsEmpresa : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsEmpresa(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
};

}  // namespace tarvo::ui
