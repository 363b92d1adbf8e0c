#pragma once

#include "shell/ui/DefinicaoConsulta.h"

// The look-ups of the correction catalogue; their rows come in the order of the search column.
namespace tarvo::ui::consultas {

// The correctable groups of the CT-e, by group or description.
const DefinicaoConsulta& gruposCorrecao();
// The fields offered for correction, of one group (every group when empty), by group, field or
// description.
DefinicaoConsulta camposCorrecao(const QString& grupo);

}  // namespace tarvo::ui::consultas
