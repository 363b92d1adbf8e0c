#pragma once

#include "engine/impressao/RelatorioDAMDFe.h"
#include "engine/impressao/TFiscDFeDocumentoReport.h"
#include "engine/mdfe/EventoMDFe.h"
#include "engine/mdfe/FiscMDFe.h"

#include <QIODevice>
#include <QString>

namespace tarvo::impressao {

// How the company chose to print the manifest; the sheet itself is always portrait.
enum class TFiscTipoDAMDFe { tiRetrato, tiPaisagem };

// The DAMDFE of the manifests of an MDF-e component and the printed MDF-e events, on the
// preview, the printer or in PDF files.
class TFiscMDFeDAMDFeClass : public TFiscDFeDocumentoReport {
public:
    explicit TFiscMDFeDAMDFeClass(const QString& pastaBase) : TFiscDFeDocumentoReport(pastaBase) {}

    // The component whose manifests are printed.
    mdfe::TFiscMDFe* FiscMDFe = nullptr;

    TFiscTipoDAMDFe TipoDAMDFe = TFiscTipoDAMDFe::tiRetrato;
    bool Encerrado = false;

    // One report per manifest: the given one, or every manifest loaded.
    void ImprimirDAMDFe(mdfe::TManifesto* manifesto = nullptr);
    // One PDF per manifest, named key + "-mdfe.pdf" (or NomeDocumento); ArquivoPDF keeps the
    // last name. With UsaSeparadorPathPDF the file goes to "MDFe/<year and month>/MDFe".
    void ImprimirDAMDFePDF(mdfe::TManifesto* manifesto = nullptr);
    // The DAMDFE of the manifest (the first loaded when none) into the stream.
    void ImprimirDAMDFePDF(QIODevice* stream, mdfe::TManifesto* manifesto = nullptr);

    // One report per event; the event's manifest, when loaded, fills its document block.
    void ImprimirEVENTO(const mdfe::TEventoMDFe& eventos);
    // One PDF per event, named the event Id digits + "-procEventoMDFe.pdf"; ArquivoPDF lists them.
    void ImprimirEVENTOPDF(const mdfe::TEventoMDFe& eventos);

private:
    RelatorioDoEvento relatorioDoEvento() const;
    QList<mdfe::TManifesto*> manifestos(mdfe::TManifesto* manifesto) const;
    mdfe::TManifestos* carregados() const;
    OpcoesDAMDFe opcoes() const;
};

}  // namespace tarvo::impressao
