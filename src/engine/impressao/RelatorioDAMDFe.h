#pragma once

#include "engine/impressao/OpcoesRelatorio.h"
#include "engine/impressao/Relatorio.h"
#include "engine/mdfe/TMDFe.h"

#include <QString>

namespace tarvo::impressao {

// What the DAMDFE component hands to one printing of a manifest.
struct OpcoesDAMDFe : OpcoesRelatorio {
    bool Cancelada = false;
    bool Encerrado = false;
    QString QuebradeLinha;  // turns into a line break in the observation
};

// The marks of the manifest's situation, in the order they print.
QStringList MarcasDAMDFe(const mdfe::TMDFe& m, const OpcoesDAMDFe& opcoes);

// The DAMDFE of one manifest, A4 portrait: every sheet repeats the header (issuer, QR code,
// identification, totals, protocol, bars and key, "FL n/total"); the first carries vehicles,
// drivers, toll vouchers, CIOT and insurance; the documents by unloading municipality go on
// over as many sheets as they need; the observation and the marks close the last one.
class RelatorioDAMDFe : public Relatorio {
public:
    RelatorioDAMDFe(const mdfe::TMDFe& mdfe, OpcoesDAMDFe opcoes) : mdfe_(mdfe), opcoes_(std::move(opcoes)) {}

    void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) override;

private:
    const mdfe::TMDFe& mdfe_;
    OpcoesDAMDFe opcoes_;
};

}  // namespace tarvo::impressao
