#pragma once

#include "engine/cte/TCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/Relatorio.h"

#include <QDateTime>
#include <QString>

namespace tarvo::impressao {

// Title of an event type on its printed representation (empty for a type not printed).
QString TituloEvento(eventos::TFiscTipoEvento tipo);

// The printed representation of one CT-e event; the CT-e, when loaded, fills the
// document block, otherwise the block shows what the key tells.
class RelatorioEventoCTe : public Relatorio {
public:
    RelatorioEventoCTe(const eventos::TItemEvento& evento, const cte::TCTe* cte, QDateTime impressao)
        : evento_(evento), cte_(cte), impressao_(std::move(impressao))
    {
    }

    void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) override;

private:
    const eventos::TItemEvento& evento_;
    const cte::TCTe* cte_;
    QDateTime impressao_;
};

}  // namespace tarvo::impressao
