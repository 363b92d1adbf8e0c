#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::cte {

// Look-up of the correctable groups of the CT-e, by group or description.
class TfrmConsGrupoCorrecao : public ui::TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsGrupoCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
};

// Look-up of the fields offered for correction, of one group (every group when empty), by group,
// field or description.
class TfrmConsCampoCorrecao : public ui::TfrmConsNovos {
    Q_OBJECT
public:
    TfrmConsCampoCorrecao(db::Conexao& conexao, Interacao& interacao, const QString& grupo, QWidget* parent = nullptr);
};

}  // namespace tarvo::cte
