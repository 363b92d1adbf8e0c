#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::ui {

// Look-up of the current company's vehicles by plate. Targets (Tag): 0 the CT-e window's
// vehicle, 1 the trip register, 2 the vehicle boxes of the trip report; the chosen row goes
// out through `escolhido` and the opener takes COD (and PLACA).
class TfrmConsVeiculo : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsVeiculo(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);

protected:
    bool podeEscolher() const override { return Tag >= 0 && Tag <= 2; }
};

}  // namespace tarvo::ui
