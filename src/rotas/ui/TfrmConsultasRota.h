#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Consulta Siglas": the company's place abbreviations. Targets (Tag) of the route editor:
// 1 the origin, 2 the destination, 3 the point being added.
class TfrmConsSigla : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsSigla(TDM& dm, int alvo, QWidget* parent = nullptr);

protected:
    bool podeEscolher() const override { return true; }
};

// "Consulta de Rotas": the company's routes with the addresses of their two ends; the choice
// is the row given to `escolhido` (COD, SIGLA_ORIGEM, SIGLA_DESTINO, ...).
class TfrmConsRota : public TfrmConsNovos {
    Q_OBJECT
public:
    explicit TfrmConsRota(TDM& dm, QWidget* parent = nullptr);
};

}  // namespace tarvo::ui
