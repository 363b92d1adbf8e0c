#pragma once

#include "engine/impressao/TFiscMDFeDAMDFeClass.h"
#include "engine/mdfe/FiscMDFe.h"

#include <QTemporaryDir>

#include <functional>

// An MDF-e component with its DAMDFE writing PDFs into a temporary folder.
namespace tarvo::teste {

inline const QString kUrlQRCodeMDFe = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode");

// The road manifest of the examples with every block of the DAMDFE filled: two trailers, two
// drivers, toll vouchers, CIOT, insurance with two endorsements, CT-e, NF-e and MDF-e keys in
// two unloading municipalities, observations; load in tonnes.
void PreencheManifestoCompleto(mdfe::TMDFe& m);

// `cteA` CT-e keys unloaded in CAMPINAS and `nfeB` NF-e keys in SOROCABA.
void PreencheMuitasChaves(mdfe::TMDFe& m, int cteA, int nfeB);

// The authority's answer: protocol 100 at 01/12/2026 10:05:06.
void Autoriza(mdfe::TMDFe& m);

struct CenarioDAMDFe {
    CenarioDAMDFe();

    // Adds a manifest filled by `preenche` (the example road manifest when none), generates its
    // XML (key) and its QR code.
    mdfe::TManifesto& Adiciona(const std::function<void(mdfe::TMDFe&)>& preenche = {});
    QString Pdf(const QString& nome) const;

    QTemporaryDir home;
    mdfe::TFiscMDFe fisc{home.path()};
    impressao::TFiscMDFeDAMDFeClass damdfe{home.path()};
};

}  // namespace tarvo::teste
