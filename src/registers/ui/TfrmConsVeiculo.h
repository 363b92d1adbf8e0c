#pragma once

#include "registers/ui/ConsultasCadastros.h"
#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// "Consulta de Veículos" (consultas::veiculos); the opener takes COD (and PLACA).
class TfrmConsVeiculo : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsVeiculo(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr)
        : TfrmConsNovos(conexao, interacao, consultas::veiculos(), parent)
    {
    }
};

}  // namespace tarvo::ui
