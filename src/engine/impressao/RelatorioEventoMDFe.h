#pragma once

#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/Relatorio.h"
#include "engine/mdfe/TMDFe.h"

#include <QDateTime>
#include <QString>

namespace tarvo::impressao {

// Title of an MDF-e event type on its printed representation (empty for a type not printed).
QString TituloEventoMDFe(eventos::TFiscTipoEvento tipo);

// The printed representation of one MDF-e event (its key in chCTe); the manifest, when
// loaded, fills the document block, otherwise the block shows what the key tells.
class RelatorioEventoMDFe : public Relatorio {
public:
    RelatorioEventoMDFe(const eventos::TItemEvento& evento, const mdfe::TMDFe* mdfe, QDateTime impressao)
        : evento_(evento), mdfe_(mdfe), impressao_(std::move(impressao))
    {
    }

    void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) override;

private:
    const eventos::TItemEvento& evento_;
    const mdfe::TMDFe* mdfe_;
    QDateTime impressao_;
};

}  // namespace tarvo::impressao
