#pragma once

#include "engine/cte/TCTe.h"
#include "engine/impressao/ObservacoesDACTe.h"
#include "engine/impressao/OpcoesRelatorio.h"
#include "engine/impressao/Relatorio.h"

#include <QString>

namespace tarvo::impressao {

// A4 portrait; two copies of the A5 arrangement on one A4 portrait sheet; A5 landscape.
enum class TFiscTamanhoPapel { tpA4, tpA4_2vias, tpA5 };

// What the DACTE component hands to one printing of a document.
struct OpcoesDACTe : OpcoesRelatorio {
    SituacaoDACTe Situacao;
    bool ImprimirHoraSaida = false;
    QString HoraSaida;
    int CasasQuantidade = 2;
    TFiscTamanhoPapel TamanhoPapel = TFiscTamanhoPapel::tpA4;
    bool ExibeResumoCanhoto = false;
};

// The DACTE (model 57) or DACTE OS (model 67) of one document: first sheet with
// every block, then continuation sheets for documents and observations that
// did not fit.
class RelatorioDACTe : public Relatorio {
public:
    RelatorioDACTe(const cte::TCTe& cte, OpcoesDACTe opcoes) : cte_(cte), opcoes_(std::move(opcoes)) {}

    QPageSize Papel() const override;
    QPageLayout::Orientation Orientacao() const override;
    void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) override;

private:
    const cte::TCTe& cte_;
    OpcoesDACTe opcoes_;
};

}  // namespace tarvo::impressao
