#pragma once

#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"

#include <QTemporaryDir>

#include <functional>

// A CT-e component with its DACTE component writing PDFs into a temporary folder.
namespace tarvo::teste {

inline const QString kUrlQRCode = QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode");

// The road CT-e of the examples with every block of the DACTE filled: the four parties,
// another taker, NF, NF-e and other documents, dangerous goods, collection orders and
// the fiscal and issuer observation fields.
void PreencheTodosOsBlocos(cte::TCTe& c);

struct CenarioImpressao {
    CenarioImpressao();

    // Adds a document filled by `preenche` (the example road CT-e when none), generates its
    // XML (key) and its QR code.
    cte::Conhecimento& Adiciona(const std::function<void(cte::TCTe&)>& preenche = {});
    // The path of a file in the PDF folder.
    QString Pdf(const QString& nome) const;

    QTemporaryDir home;
    cte::TFiscCTe fisc{home.path()};
    impressao::TFiscCTeDACTEClass dacte{home.path()};
};

}  // namespace tarvo::teste
