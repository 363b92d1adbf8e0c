#pragma once

#include "registers/ui/ConsultasCadastros.h"
#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// "Consulta de Funcionários" (consultas::funcionarios); the opener takes COD_FUN.
class TfrmConsFuncionario : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsFuncionario(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr)
        : TfrmConsNovos(conexao, interacao, consultas::funcionarios(), parent)
    {
    }
};

}  // namespace tarvo::ui
