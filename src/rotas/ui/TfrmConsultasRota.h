#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

namespace consultas {
// "Consulta Siglas": the company's place abbreviations, for any target of the route editor.
const DefinicaoConsulta& siglas();
// "Consulta de Rotas": the company's routes with the addresses of their two ends.
const DefinicaoConsulta& rotas();
}  // namespace consultas

// The abbreviations; targets (Tag) of the route editor: 1 the origin, 2 the destination, 3 the
// point being added.
class TfrmConsSigla : public TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsSigla(TDM& dm, int alvo, QWidget* parent = nullptr);
};

// The routes; the choice is the row given to `escolhido` (COD, SIGLA_ORIGEM, SIGLA_DESTINO, ...).
class TfrmConsRota : public TfrmConsNovos {
    Q_OBJECT
public:
    explicit TfrmConsRota(TDM& dm, QWidget* parent = nullptr);
};

}  // namespace tarvo::ui
