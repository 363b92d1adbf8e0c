#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// "Consulta de Funcionários": employees by name. Targets (Tag): 0 the CT-e window's driver,
// 1 the trip register's driver; the chosen row goes out through `escolhido` and the opener
// takes COD_FUN.
class TfrmConsFuncionario : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsFuncionario(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);

protected:
    bool podeEscolher() const override { return Tag == 0 || Tag == 1; }
};

}  // namespace tarvo::ui
