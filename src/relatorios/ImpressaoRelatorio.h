#pragma once

#include "engine/impressao/TFiscDFeReport.h"

namespace tarvo::relatorios {

// Where a report goes: the preview (the user may print from there), the printer, or a PDF file.
enum class Destino { Visualizar, Imprimir, PDF };

// The output of the program's reports, on the printing base of the documents (preview,
// printer dialog, PDF written only when complete).
class ImpressaoRelatorio : public impressao::TFiscDFeReport {
public:
    explicit ImpressaoRelatorio(const QString& pastaAplicacao);

    // Visualizar and Imprimir ignore `arquivoPDF`; PDF writes it and returns its path.
    QString Executa(impressao::Relatorio& relatorio, Destino destino, const QString& arquivoPDF = {});
};

}  // namespace tarvo::relatorios
