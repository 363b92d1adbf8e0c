#pragma once

#include "engine/cte/TCTe.h"

#include <QString>

namespace tarvo::impressao {

// Situation of the printed copy that decides the observation texts and marks.
struct SituacaoDACTe {
    bool Cancelada = false;
    bool EPECEnviado = false;
    QString QuebradeLinha = QStringLiteral("|");
};

struct ObservacoesDACTe {
    QString texto;     // the observation memo, line breaks as '\n'
    QString mensagem;  // the large mark over the observations; empty when none
};

// The observation memo and the large mark of the first sheet.
ObservacoesDACTe MontaObservacoes(const cte::TCTe& cte, const SituacaoDACTe& situacao);

// The text printed in the variable field of a homologation document.
inline const QString kTextoHomologacao = QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL");

}  // namespace tarvo::impressao
