#pragma once

#include "engine/impressao/TFiscDFeReport.h"

namespace tarvo::relatorios {

class RelatorioTabular;

// Where a report goes: the preview (the user may print from there), the printer, or a PDF file.
enum class Destino { Visualizar, Imprimir, PDF };

// The output of the program's reports: preview and printer dialog on the printing base of the
// documents; the PDF by the report's own writer, in place only once complete.
class ImpressaoRelatorio : public impressao::TFiscDFeReport {
public:
    explicit ImpressaoRelatorio(const QString& pastaAplicacao);

    // Visualizar and Imprimir ignore `arquivoPDF`; PDF writes it and returns its path.
    QString Executa(RelatorioTabular& relatorio, Destino destino, const QString& arquivoPDF = {});

private:
    QString escrevePDF(const RelatorioTabular& relatorio, const QString& arquivoPDF);
};

}  // namespace tarvo::relatorios
