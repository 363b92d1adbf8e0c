#pragma once

class QWidget;

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::cte {

class ContabilidadeCartaCorrecao;

// "Carta Correçao" of the CT-e list: the editor the local switch chooses, modally, for the CT-e
// `codCte` of the current company; nothing without a CT-e code.
void AbreCartaCorrecao(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte,
                       QWidget* pai = nullptr);

}  // namespace tarvo::cte
